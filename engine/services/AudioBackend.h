// AudioBackend: what AudioEngine asks of a sound output. One backend a file:
// NullAudioBackend.cpp (headless: tracks state, makes no sound), SdlMixerAudioBackend.cpp
// (the window host: SDL2_mixer) and WebAudioBackend.cpp (the browser host: Web Audio). Paths are
// full paths of existing files; effect ids come from AudioEngine and are never reused.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Replaces the current music. False when the file cannot be played.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Playing and not paused; a music that ended by itself is not playing.
    virtual bool isMusicPlaying() const = 0;

    // False when the effect cannot be played (bad file, no free channel).
    virtual bool playEffect(unsigned id, const std::string& path) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool isEffectPlaying(unsigned id) const = 0;
};

std::unique_ptr<AudioBackend> makeNullAudioBackend();
#ifdef __EMSCRIPTEN__
// Null when the page has no Web Audio (the reason is logged).
std::unique_ptr<AudioBackend> makeWebAudioBackend();
#else
// Null when the audio device or the mixer cannot be opened (the reason is logged).
std::unique_ptr<AudioBackend> makeSdlMixerAudioBackend();
#endif

}  // namespace engine
