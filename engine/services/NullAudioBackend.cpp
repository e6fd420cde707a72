// The silent output: keeps the state a real output would have, so headless runs and page
// tests see the same answers (music playing or paused, effects playing until stopped).
// Without a clock of its own nothing ends by itself.
#include <set>

#include "engine/services/AudioBackend.h"

namespace engine {

namespace {

class NullAudioBackend final : public AudioBackend {
public:
    bool playMusic(const std::string&, bool) override {
        hasMusic_ = true;
        paused_ = false;
        return true;
    }
    void stopMusic() override { hasMusic_ = paused_ = false; }
    void pauseMusic() override { paused_ = hasMusic_; }
    void resumeMusic() override { paused_ = false; }
    bool isMusicPlaying() const override { return hasMusic_ && !paused_; }

    bool playEffect(unsigned id, const std::string&) override {
        effects_.insert(id);
        return true;
    }
    void stopEffect(unsigned id) override { effects_.erase(id); }
    void stopAllEffects() override { effects_.clear(); }
    bool isEffectPlaying(unsigned id) const override { return effects_.count(id) != 0; }

private:
    bool hasMusic_ = false;
    bool paused_ = false;
    std::set<unsigned> effects_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
