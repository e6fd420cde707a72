// The audio engine: the call record and state of the silent output, and real playback through
// SDL2_mixer on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "support/TestPaths.h"

namespace {

using namespace std::chrono_literals;
using engine::AudioEngine;
using Op = engine::AudioEngine::Op;

// A mono 16-bit PCM WAV of a tone.
void writeWav(const std::filesystem::path& path, double seconds) {
    const uint32_t rate = 22050;
    // For 0.1 seconds this gives 2205 samples, or 4410 bytes of sound.
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::string data;
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the machine: 22050
    // in 4 bytes becomes 22 56 00 00 in hex.
    auto put = [&data](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) data += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    data += "RIFF";
    // The RIFF size counts what follows this field: 36 more header bytes and 2 bytes for each
    // sample.
    put(36 + samples * 2, 4);
    data += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    // Bytes per second, then bytes per sample, then bits per sample. The three have to agree:
    // 22050 × 2 = 44100, 2 and 16.
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    data += "data";
    put(samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        // A 440 Hz sine with a peak of 8000, well within the 16-bit range.
        const auto v = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
        put(static_cast<uint16_t>(v), 2);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // the function returns.
    std::ofstream(path, std::ios::binary)
        .write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Waits, in short steps, until the condition holds or the limit passes.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 3s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds returns true without
    // sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The engine is a single instance shared by the tests, so its call record is cleared both before
// and after each one, and TearDown ends playback.
struct AudioEngineTest : ::testing::Test {
    testing_support::TempDir dir;
    AudioEngine& audio = AudioEngine::instance();
    engine::LogCapture log;

    void SetUp() override {
        // With the temporary folder on the search path, tests can name sounds relative to it, as
        // in music/short.wav.
        engine::FileUtils::instance().addSearchPath(dir.path().string());
        std::filesystem::create_directory(dir.path() / "music");
        // The short sound is meant to end during a test, the long one to outlast the checks made
        // on it.
        writeWav(dir.path() / "music/short.wav", 0.1);
        writeWav(dir.path() / "music/long.wav", 3.0);
        audio.clearCalls();
    }
    void TearDown() override {
        // Ending also leaves SDL_mixer, so the next test starts on the silent output again.
        audio.end();
        audio.clearCalls();
        engine::FileUtils::instance().clearSearchPaths();
    }
};

TEST_F(AudioEngineTest, SilentOutputRecordsEveryCallAndKeepsState) {
    audio.playBackgroundMusic("music/long.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    const unsigned spin = audio.playEffect("music/short.wav");
    // The same sound played twice gets two ids, so each can be stopped alone.
    const unsigned stop = audio.playEffect("music/short.wav");
    EXPECT_NE(spin, 0u);
    EXPECT_NE(spin, stop);
    audio.stopEffect(spin);
    EXPECT_FALSE(audio.isEffectPlaying(spin));
    EXPECT_TRUE(audio.isEffectPlaying(stop));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(stop));
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Queries such as isEffectPlaying leave no entry. Play calls carry the path, and effect calls
    // carry the id, which ties a stop to its start.
    const std::vector<AudioEngine::Call> expected = {
        {Op::PlayMusic, "music/long.wav", true, 0},
        {Op::PauseMusic, "", false, 0},
        {Op::ResumeMusic, "", false, 0},
        {Op::PlayEffect, "music/short.wav", false, spin},
        {Op::PlayEffect, "music/short.wav", false, stop},
        {Op::StopEffect, "", false, spin},
        {Op::StopAllEffects, "", false, 0},
        {Op::StopMusic, "", false, 0},
    };
    EXPECT_EQ(audio.calls(), expected);
}

TEST_F(AudioEngineTest, MissingSoundIsRecordedLoggedAndSilent) {
    audio.playBackgroundMusic("music/long.wav", true);
    audio.playBackgroundMusic("music/nope.wav", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());  // the old music does not carry on
    // An id of 0 means that nothing was started. Passing it to stopEffect is allowed and still
    // recorded, which makes the fourth call.
    EXPECT_EQ(audio.playEffect("music/nope.wav"), 0u);
    audio.stopEffect(0);
    ASSERT_EQ(audio.calls().size(), 4u);
    EXPECT_EQ(audio.calls()[2], (AudioEngine::Call{Op::PlayEffect, "music/nope.wav", false, 0}));
    EXPECT_TRUE(log.contains("music/nope.wav"));
}

TEST_F(AudioEngineTest, PausingWhenNothingPlaysDoesNotStartMusicOnResume) {
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, SdlMixerPlaysForReal) {
    // The last argument, 0, keeps a driver already chosen in the environment. SDL reads the
    // variable when it opens audio, so it has to be set before useSdlMixer().
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_TRUE(audio.useSdlMixer()) << "SDL audio could not be opened";
    ASSERT_TRUE(audio.isUsingSdlMixer());

    // A one-shot music ends by itself; a looping one of the same length keeps going.
    audio.playBackgroundMusic("music/short.wav", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(eventually([&] { return !audio.isBackgroundMusicPlaying(); }));
    audio.playBackgroundMusic("music/short.wav", true);
    // 400 ms is four times the length of the sound, so without looping it would have ended by now.
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Effects: a short one ends by itself, a long one stops by id, others are untouched.
    const unsigned shortOne = audio.playEffect("music/short.wav");
    const unsigned longOne = audio.playEffect("music/long.wav");
    const unsigned other = audio.playEffect("music/long.wav");
    ASSERT_NE(shortOne, 0u);
    ASSERT_NE(longOne, 0u);
    // Waiting for the short effect to end frees its channel, which a later effect may then take
    // over.
    EXPECT_TRUE(eventually([&] { return !audio.isEffectPlaying(shortOne); }));
    EXPECT_TRUE(audio.isEffectPlaying(longOne));
    audio.stopEffect(longOne);
    EXPECT_FALSE(audio.isEffectPlaying(longOne));
    EXPECT_TRUE(audio.isEffectPlaying(other));
    // A finished effect's id must not stop whatever plays on its old channel now.
    const unsigned reuse = audio.playEffect("music/long.wav");
    // Both ids are stale by now, one because its sound ended and the other because it was stopped.
    audio.stopEffect(shortOne);
    audio.stopEffect(longOne);
    EXPECT_TRUE(audio.isEffectPlaying(reuse));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(other));
    EXPECT_FALSE(audio.isEffectPlaying(reuse));

    // A file the mixer cannot decode fails softly.
    std::ofstream(dir.path() / "music/bad.wav") << "not a wave";
    EXPECT_EQ(audio.playEffect("music/bad.wav"), 0u);
    audio.playBackgroundMusic("music/bad.wav", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Called here so that its effect can be checked. TearDown calls it again, so ending twice has
    // to work.
    audio.end();
    EXPECT_FALSE(audio.isUsingSdlMixer());
}

}  // namespace
