// The SDL2_mixer output of the window host. Music is streamed by the mixer; effects are
// decoded once per file and kept, since the game replays the same few short sounds (reel
// stops, clicks) many times. The mixer reuses channels, so an effect id is mapped to the
// channel it started on and only stops that channel while the channel still plays that id.
#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <map>
#include <vector>

#include "engine/services/AudioBackend.h"
#include "engine/services/Log.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "AudioEngine";
// Enough for every effect the game overlaps (a spin's reel sounds and a click or two).
constexpr int kChannels = 16;

// ALSA's error printer, replaced: what it would print, SDL's error sums up.
void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

void logMixerError(const std::string& what) {
    logWrite(LogPriority::Warn, kTag, what + ": " + Mix_GetError());
}

// Mix_LoadWAV leaks its file handle when the file is not a sound it knows, so the handle is
// opened and closed here.
Mix_Chunk* loadChunk(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    return chunk;
}

class SdlMixerAudioBackend final : public AudioBackend {
public:
    explicit SdlMixerAudioBackend(bool ownsAudioSubsystem)
        : ownsAudioSubsystem_(ownsAudioSubsystem), channelIds_(kChannels, 0) {}

    ~SdlMixerAudioBackend() override {
        Mix_HaltChannel(-1);
        stopMusic();
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool playMusic(const std::string& path, bool loop) override {
        stopMusic();
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            logMixerError("cannot load music " + path);
            return false;
        }
        // The mixer plays once for a count of 0 or 1; -1 repeats for ever.
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
            logMixerError("cannot play music " + path);
            stopMusic();
            return false;
        }
        return true;
    }

    void stopMusic() override {
        if (!music_) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }

    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    bool isMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

    bool playEffect(unsigned id, const std::string& path) override {
        Mix_Chunk*& chunk = chunks_[path];
        if (!chunk) chunk = loadChunk(path);
        if (!chunk) {
            logMixerError("cannot load effect " + path);
            chunks_.erase(path);
            return false;
        }
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0 || channel >= kChannels) {
            logMixerError("cannot play effect " + path);
            return false;
        }
        channelIds_[static_cast<size_t>(channel)] = id;
        return true;
    }

    void stopEffect(unsigned id) override {
        const int channel = channelOf(id);
        if (channel >= 0) Mix_HaltChannel(channel);
    }

    void stopAllEffects() override { Mix_HaltChannel(-1); }

    bool isEffectPlaying(unsigned id) const override { return channelOf(id) >= 0; }

private:
    // The channel that is still playing effect id, or -1.
    int channelOf(unsigned id) const {
        for (int channel = 0; channel < kChannels; ++channel) {
            if (channelIds_[static_cast<size_t>(channel)] == id && Mix_Playing(channel)) {
                return channel;
            }
        }
        return -1;
    }

    bool ownsAudioSubsystem_;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelIds_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlMixerAudioBackend() {
    // On a machine without a sound card ALSA prints a screenful of its configuration's errors
    // while SDL looks for a device; SDL's own error says it in one line, logged below.
    snd_lib_error_set_handler(&dropAlsaError);
    const bool ownsAudio = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (ownsAudio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWrite(LogPriority::Error, kTag, std::string("cannot open audio: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logMixerError("no sound device, the game plays silent");
        if (ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<SdlMixerAudioBackend>(ownsAudio);
}

}  // namespace engine
