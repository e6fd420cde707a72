// The audio engine: records calls, resolves names, forwards to the chosen output.
#include "engine/services/AudioEngine.h"

#include "engine/services/AudioBackend.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

namespace engine {

// Sits between the game's sound calls and a single backend, which is replaced whole when the
// output changes. The constructor installs the null output and a failed switch puts it back, so
// the play and stop methods forward without checking for a backend. Replacing the output leaves
// calls_ and nextEffectId_ alone: the record runs on, and an id given out under the old output is
// not given out again under the new one.
AudioEngine& AudioEngine::instance() {
    static AudioEngine audio;
    return audio;
}

AudioEngine::AudioEngine() : backend_(makeNullAudioBackend()) {}

AudioEngine::~AudioEngine() = default;

#ifdef __EMSCRIPTEN__
bool AudioEngine::useWebAudio() {
    if (usingSdl_) return true;
    backend_ = makeWebAudioBackend();
    // The flag is shared with the SDL2_mixer build; here it says that Web Audio is in use.
    usingSdl_ = backend_ != nullptr;
    if (!backend_) backend_ = makeNullAudioBackend();
    return usingSdl_;
}
#else
bool AudioEngine::useSdlMixer() {
    // A repeated call keeps the open mixer, so what it is playing goes on.
    if (usingSdl_) return true;
    // The old output must release the device before the new one opens it.
    backend_.reset();
    backend_ = makeSdlMixerAudioBackend();
    usingSdl_ = backend_ != nullptr;
    if (!backend_) backend_ = makeNullAudioBackend();
    return usingSdl_;
}
#endif

void AudioEngine::useNullOutput() {
    backend_.reset();
    backend_ = makeNullAudioBackend();
    usingSdl_ = false;
}

std::string AudioEngine::resolve(std::string_view path) const {
    std::string full = FileUtils::instance().fullPathForFilename(path);
    if (full.empty())
        logWrite(LogPriority::Warn, "AudioEngine", "no such sound: " + std::string(path));
    return full;
}

void AudioEngine::playBackgroundMusic(std::string_view path, bool loop) {
    calls_.push_back({Op::PlayMusic, std::string(path), loop, 0});
    const std::string full = resolve(path);
    if (full.empty()) {
        // An unknown name still ends the current music, as a successful play would have replaced
        // it.
        backend_->stopMusic();
        return;
    }
    backend_->playMusic(full, loop);
}

void AudioEngine::stopBackgroundMusic() {
    calls_.push_back({Op::StopMusic, {}, false, 0});
    backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    calls_.push_back({Op::PauseMusic, {}, false, 0});
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    calls_.push_back({Op::ResumeMusic, {}, false, 0});
    backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->isMusicPlaying();
}

unsigned AudioEngine::playEffect(std::string_view path) {
    const std::string full = resolve(path);
    unsigned id = 0;
    // An id is used up only when the backend accepts the effect: if the first play fails it
    // returns 0, and the next one that succeeds still gets 1.
    if (!full.empty() && backend_->playEffect(nextEffectId_, full)) id = nextEffectId_++;
    calls_.push_back({Op::PlayEffect, std::string(path), false, id});
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    calls_.push_back({Op::StopEffect, {}, false, id});
    if (id != 0) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    calls_.push_back({Op::StopAllEffects, {}, false, 0});
    backend_->stopAllEffects();
}

bool AudioEngine::isEffectPlaying(unsigned id) const {
    return id != 0 && backend_->isEffectPlaying(id);
}

void AudioEngine::end() {
    calls_.push_back({Op::End, {}, false, 0});
    // Clears usingSdl_ too, so a real output can be chosen again after end().
    useNullOutput();
}

}  // namespace engine
