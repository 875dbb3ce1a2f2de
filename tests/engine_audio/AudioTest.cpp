#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

using engine::Audio;
using engine::AudioClip;
using engine::SoundBank;

namespace {

// Sets environment variables for one test and restores them after it.
class ScopedEnv {
public:
    ScopedEnv(std::initializer_list<std::pair<const char*, std::string>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            setenv(name, value.c_str(), 1);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class AudioTest : public ::testing::Test {
protected:
    ~AudioTest() override { Audio::Shutdown(); }
};

TEST_F(AudioTest, HeadlessBackendRecordsOneShotsAtTheirVolume) {
    auto& played = Audio::InitHeadless();
    EXPECT_FALSE(Audio::hasDevice());
    Audio::PlayOneShot(SoundBank::Get("hit"), 0.5f);
    Audio::PlayOneShot(SoundBank::Get("click"));
    Audio::SetMasterVolume(0.5f);
    Audio::PlayOneShot(SoundBank::Get("hit"), 3.0f);  // clamped to 1, then halved
    Audio::PlayOneShot(SoundBank::Get("hit"), std::nanf(""));
    Audio::PlayOneShot(AudioClip{});  // empty: nothing plays

    ASSERT_EQ(played.oneShots().size(), 4u);
    EXPECT_EQ(played.oneShots()[0].clip, "hit");
    EXPECT_FLOAT_EQ(played.oneShots()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(played.oneShots()[1].volume, 1.0f);
    EXPECT_FLOAT_EQ(played.oneShots()[2].volume, 0.5f);
    EXPECT_FLOAT_EQ(played.oneShots()[3].volume, 0.0f);
    EXPECT_EQ(played.Count("hit"), 3u);
    EXPECT_EQ(played.Count("click"), 1u);
}

// The record keeps the last plays in order and a count of every play, however long the run.
TEST_F(AudioTest, HeadlessRecordKeepsTheLastPlaysAndCountsAll) {
    engine::NullAudio played(true);
    const AudioClip hit = SoundBank::Get("hit"), click = SoundBank::Get("click");
    const std::size_t total = engine::NullAudio::kKeptPlays + 3;
    for (std::size_t i = 0; i < total; ++i) played.PlayOneShot(i % 2 ? click : hit, static_cast<float>(i));

    ASSERT_EQ(played.oneShots().size(), engine::NullAudio::kKeptPlays);
    EXPECT_FLOAT_EQ(played.oneShots()[0].volume, 3.0f) << "the three oldest dropped";
    EXPECT_EQ(played.oneShots()[0].clip, "click");
    EXPECT_FLOAT_EQ(played.oneShots().back().volume, static_cast<float>(total - 1));
    EXPECT_EQ(played.Count("hit"), (total + 1) / 2);
    EXPECT_EQ(played.Count("click"), total / 2);

    played.Clear();
    EXPECT_TRUE(played.oneShots().empty());
    EXPECT_EQ(played.Count("hit"), 0u);
    played.PlayOneShot(click, 0.25f);
    ASSERT_EQ(played.oneShots().size(), 1u);
    EXPECT_FLOAT_EQ(played.oneShots()[0].volume, 0.25f);
    EXPECT_EQ(played.Count("click"), 1u);
    EXPECT_EQ(played.Count("hit"), 0u);
}

TEST_F(AudioTest, MutedMusicKeepsPlayingSilently) {
    Audio::SetMusicMuted(true);  // set before the backend exists: carried over
    auto& played = Audio::InitHeadless();
    Audio::PlayMusic(SoundBank::Get("music"));
    EXPECT_TRUE(Audio::musicMuted());
    EXPECT_EQ(played.music(), "music");
    EXPECT_TRUE(played.musicLoops());
    EXPECT_FLOAT_EQ(played.musicVolume(), 0.0f);

    Audio::SetMasterVolume(0.8f);
    EXPECT_FLOAT_EQ(played.musicVolume(), 0.0f);
    Audio::SetMusicMuted(false);
    EXPECT_FLOAT_EQ(played.musicVolume(), 0.8f);
    EXPECT_EQ(played.music(), "music");

    Audio::StopMusic();
    EXPECT_EQ(played.music(), "");
    Audio::PlayMusic(SoundBank::Get("win"), false);
    EXPECT_FALSE(played.musicLoops());
    Audio::PlayMusic(AudioClip{});
    EXPECT_EQ(played.music(), "");

    // Shutdown returns the settings to their defaults.
    Audio::Shutdown();
    EXPECT_FALSE(Audio::musicMuted());
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 1.0f);
}

TEST_F(AudioTest, EveryCallIsANoOpWithoutABackend) {
    Audio::PlayOneShot(SoundBank::Get("hit"));
    Audio::PlayMusic(SoundBank::Get("music"));
    Audio::SetMusicMuted(true);
    Audio::StopMusic();
    EXPECT_TRUE(Audio::musicMuted());
    EXPECT_FALSE(Audio::hasDevice());
}

TEST_F(AudioTest, InitWithoutASoundDeviceStaysSilent) {
    ScopedEnv env{{"SDL_AUDIODRIVER", "no-such-driver"}};
    engine::LogCapture log;
    Audio::Init();
    EXPECT_FALSE(Audio::hasDevice());
    Audio::PlayOneShot(SoundBank::Get("hit"));
    Audio::PlayMusic(SoundBank::Get("music"));
    Audio::SetMusicMuted(true);
    Audio::Shutdown();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no sound device"));
}

// SDL's disk driver writes the mixed output to a file: the real backend's path from clip to device,
// checked by the loudest sample written.
TEST_F(AudioTest, DeviceOutputCarriesOneShotsAndSilencesMutedMusic) {
    const auto file = std::filesystem::path(testing::TempDir()) /
                      ("snowball_audio_" + std::to_string(getpid()) + ".raw");
    std::filesystem::remove(file);
    ScopedEnv env{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file.string()}, {"SDL_DISKAUDIODELAY", "1"}};
    const AudioClip music = SoundBank::Get("music"), click = SoundBank::Get("click");
    Audio::Init();
    if (!Audio::hasDevice()) GTEST_SKIP() << "SDL has no disk audio driver here";

    // The driver writes far faster than real time, silence until the first play; wait for a second
    // of output (16-bit stereo) past the click, whose 60 ms then lie somewhere in the file. (The
    // clips are synthesised when first played, so the second is counted from the plays.)
    const auto written = [&] { return std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0; };
    Audio::SetMusicMuted(true);
    Audio::PlayMusic(music);
    Audio::PlayOneShot(click, 0.5f);  // the click peaks at 0.6, so 0.3 comes out
    const std::uintmax_t enough = written() + 44100 * 2 * 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && written() < enough)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Audio::Shutdown();

    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(written() / 2));
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
    ASSERT_GE(pcm.size() * 2, enough);
    int loudest = 0;
    for (std::int16_t s : pcm) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(loudest / 32768.0, 0.3, 0.02);
    std::filesystem::remove(file);
}

}  // namespace
