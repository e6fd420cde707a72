// A spin and its win heard through SDL's disk output, which records what the mixer sends to
// the sound card: the reels' spin under their stops, then the win jingle. The frames run at
// the pace of the wall clock, so the sounds overlap in the recording as they do for a player.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "SlotFixture.h"
#include "engine/services/AudioEngine.h"

namespace game_test {
namespace {

// A small frame: the test is about the sound, and the frames must keep up with the clock.
class SoundMixTest : public SlotTest {
public:
    SoundMixTest() : SlotTest({320, 192}) {}
};

// The mixer's output: 16-bit stereo at 44.1 kHz (engine/services/SdlMixerAudioBackend.cpp).
constexpr int kRate = 44100;
constexpr int kOneDb = 29205;  // -1 dBFS of a 16-bit sample

std::vector<int16_t> readSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<int16_t> samples;
    for (int16_t v; in.read(reinterpret_cast<char*>(&v), sizeof v);) samples.push_back(v);
    return samples;
}

TEST_F(SoundMixTest, ASpinAndItsWinStayBelowFullScale) {
    const std::string recording = dir_.path().string() + "/mix.raw";
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string oldDriver = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    const bool opened = audio.useSdlMixer();
    setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_TRUE(opened) << "SDL's disk output could not be opened";

    enter();
    ASSERT_EQ(record()->soundOn, 1);
    clockForSpin([](const Grid& g) {
        const auto e = slot::line0_n_win(g.cell, 12);
        return e.multiplier > 0 && !e.jackpot && !e.reward;
    });
    const int coins = record()->coins;
    spin();
    // The reels stop after 3.6 s, the win is paid at 5 s and its jingle lasts 1.3 s.
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame <= 7 * 60; ++frame) {
        step();
        std::this_thread::sleep_until(start + frame * std::chrono::microseconds(1'000'000 / 60));
    }
    ASSERT_GT(record()->coins, coins - 36) << "the spin won";
    audio.end();

    const std::vector<int16_t> samples = readSamples(recording);
    ASSERT_GE(samples.size(), size_t{2 * kRate * 6}) << "the recording holds the whole spin";
    int peak = 0, clipped = 0;
    for (int16_t v : samples) {
        peak = std::max(peak, std::abs(int{v}));
        clipped += v == INT16_MAX || v == INT16_MIN;
    }
    RecordProperty("peak", peak);
    EXPECT_EQ(clipped, 0);
    EXPECT_LE(peak, kOneDb) << "the loudest moment leaves 1 dB of headroom";
    EXPECT_GT(peak, kOneDb / 10) << "the spin was heard";
}

}  // namespace
}  // namespace game_test
