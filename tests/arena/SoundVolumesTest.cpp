// The player's volumes: read from the plain preferences when the scene starts, brought into range,
// applied to the sound, and written back to the preference file when the player changes them.
#include <gtest/gtest.h>

#include "arena/SoundVolumes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/SoundBank.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"

namespace {

// The destructor body runs before the members are destroyed, so the preferences are cleared and
// the audio shut down while the temporary folder and the app still exist. Clearing them keeps a
// value stored by one test from reaching the next.
class SoundVolumesTest : public ::testing::Test {
protected:
    SoundVolumesTest() {
        dir.UseAsDataDirectory();
        audio = &engine::Audio::InitHeadless();
    }
    ~SoundVolumesTest() override {
        engine::Prefs::DeleteAll();
        engine::Audio::Shutdown();
    }
    // The frame lets the new component start, which is when it reads the stored volumes. A test
    // that needs stored values must therefore set them before calling this.
    SoundVolumes& Create() {
        SoundVolumes& v = h.scene().CreateGameObject("SoundVolumes").AddComponent<SoundVolumes>();
        h.Frames(1);
        return v;
    }

    testing_support::TempDir dir;
    engine::NullAudio* audio = nullptr;
    testing_support::HeadlessApp h;
};

TEST_F(SoundVolumesTest, FirstRunPlaysAtFullVolumeAndWritesNothing) {
    SoundVolumes& v = Create();
    EXPECT_EQ(v.RPMasterVolume.Value(), 100);
    EXPECT_EQ(v.RPMusicVolume.Value(), 100);
    EXPECT_EQ(v.RPEffectsVolume.Value(), 100);
    EXPECT_FLOAT_EQ(engine::Audio::masterVolume(), 1.0f);
    // Falling back to 100 must not store the default as if the player had chosen it.
    EXPECT_FALSE(engine::Prefs::HasKey(SoundVolumes::Keys::Master));
}

TEST_F(SoundVolumesTest, StoredVolumesAreAppliedAndOutOfRangeOnesClamped) {
    engine::Prefs::SetInt(SoundVolumes::Keys::Master, 50);
    engine::Prefs::SetInt(SoundVolumes::Keys::Music, 250);
    engine::Prefs::SetInt(SoundVolumes::Keys::Effects, -5);
    SoundVolumes& v = Create();
    EXPECT_EQ(v.RPMasterVolume.Value(), 50);
    EXPECT_EQ(v.RPMusicVolume.Value(), 100);
    EXPECT_EQ(v.RPEffectsVolume.Value(), 0);
    engine::Audio::PlayMusic(engine::SoundBank::Get("music"));
    // A channel plays at master times its own volume: 0.5 × 1.0 = 0.5, with the stored 250 already
    // cut to 100.
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.5f) << "music at master 50% × music 100%";
    engine::Audio::PlayOneShot(engine::SoundBank::Get("hit"));
    // A shot at zero volume is still recorded, so its volume can be read. The assertion guards the
    // index below.
    ASSERT_EQ(audio->oneShots().size(), 1u);
    EXPECT_FLOAT_EQ(audio->oneShots()[0].volume, 0.0f) << "effects at 0%";
}

TEST_F(SoundVolumesTest, AChangeIsAppliedAtOnceAndSurvivesARestart) {
    {
        SoundVolumes& v = Create();
        engine::Audio::PlayMusic(engine::SoundBank::Get("music"));
        // No frame runs between this call and the checks, so the music already playing must change
        // inside Set itself: 1.0 × 0.3 = 0.3.
        SoundVolumes::Set(v.RPMusicVolume, 30);
        SoundVolumes::Set(v.RPEffectsVolume, 140);
        EXPECT_FLOAT_EQ(audio->musicVolume(), 0.3f);
        EXPECT_EQ(v.RPEffectsVolume.Value(), 100);
        // The first component is removed before another is created, so the value checked at the
        // end can only come from the second. The reference v must not be used after this.
        v.gameObject().scene().Destroy(v.gameObject());
        h.Frames(1);
    }
    const std::string saved = dir.Read("prefs.json");
    EXPECT_NE(saved.find("\"musicVolume\""), std::string::npos) << "saved to disk at once";
    // A new run reads the file afresh: the same contents in another data folder.
    testing_support::TempDir next;
    // The file is put in place before the folder becomes the data directory, so it is there when
    // the preferences are first read from it.
    next.Write("prefs.json", saved);
    next.UseAsDataDirectory();
    EXPECT_EQ(Create().RPMusicVolume.Value(), 30);
}

}  // namespace
