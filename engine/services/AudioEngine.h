// AudioEngine: background music (one at a time) and sound effects (many, by id).
//
// Sound names are resource names ("music/button.wav"), resolved through FileUtils. Output
// goes to a backend: the silent null output by default (headless and tests), SDL2_mixer when
// the window host calls useSdlMixer() after SDL is up, Web Audio when the browser host calls
// useWebAudio(). Whatever the output, every call is
// recorded in calls(), so page tests can assert the sounds of a spin without a sound card;
// a name that resolves to no file is recorded too, logged, and plays nothing.
//
// Effect ids start at 1 and are never reused; 0 means "nothing is playing" and stopping it
// does nothing, so a page may stop an id it never got. end() stops everything and returns
// to the null output (the application calls it at exit). The window host returns to the null
// output itself when its window closes, since the mixer's device belongs to the window's SDL
// session. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioBackend;

class AudioEngine {
public:
    enum class Op {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        End,
    };
    // One recorded call: path for the two plays, loop for music, id for effects (the id
    // returned by a play, or the one asked to stop).
    struct Call {
        Op op;
        std::string path;
        bool loop = false;
        unsigned id = 0;
        friend bool operator==(const Call&, const Call&) = default;
    };

    static AudioEngine& instance();
    ~AudioEngine();

#ifdef __EMSCRIPTEN__
    // Switches to the page's Web Audio, silent until the player's first touch or key on the
    // page (browsers allow sound only then); false (the null output stays) without Web Audio.
    bool useWebAudio();
#else
    // Switches to SDL2_mixer; false (the null output stays) when audio cannot be opened.
    bool useSdlMixer();
#endif
    void useNullOutput();
    bool isUsingSdlMixer() const {
        return usingSdl_;
    }

    void playBackgroundMusic(std::string_view path, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Music started, not paused, not stopped, and (on a real output) not ended by itself.
    bool isBackgroundMusicPlaying() const;

    // Returns the effect's id, or 0 when it cannot be played.
    unsigned playEffect(std::string_view path);
    void stopEffect(unsigned id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id) const;

    void end();

    const std::vector<Call>& calls() const {
        return calls_;
    }
    void clearCalls() {
        calls_.clear();
    }

private:
    AudioEngine();
    // The full path of a sound name, or "" (logged) when there is no such file.
    std::string resolve(std::string_view path) const;

    std::unique_ptr<AudioBackend> backend_;
    bool usingSdl_ = false;
    unsigned nextEffectId_ = 1;
    std::vector<Call> calls_;
};

}  // namespace engine
