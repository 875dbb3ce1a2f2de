// The desktop window's manners: its place kept in the preferences and given back at the next start,
// and F12 writing the frame into the pictures folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/host/ScreenshotKey.h"
#include "engine/host/WindowPlacement.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Window.h"
#include "tests/support/GlCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

using namespace engine;

namespace {

// One stored preference text and whether it should load. PrintTo makes a failing case show its
// name instead of raw bytes.
struct StoredCase {
    const char* name;
    const char* stored;
    bool readsBack;
    friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }
};

class StoredPlacement : public ::testing::TestWithParam<StoredCase> {
protected:
    // Preferences are pointed at a temporary directory before the test body writes any. The
    // destructor body clears them while dir still exists, since members are destroyed after it, so
    // no case sees the text of the one before.
    StoredPlacement() { dir.UseAsDataDirectory(); }
    ~StoredPlacement() override { Prefs::DeleteAll(); }
    testing_support::TempDir dir;
};

TEST_P(StoredPlacement, ReadsBackOnlyWhatIsWholeAndSane) {
    // Writes the raw text under the key, going around WindowPlacement::Save, so that malformed
    // values can reach Load.
    Prefs::SetString(WindowPlacement::Key, GetParam().stored);
    EXPECT_EQ(WindowPlacement::Load().has_value(), GetParam().readsBack);
}

// The five numbers are x, y, width, height and a fullscreen flag of 0 or 1. A negative x is
// accepted, as a monitor to the left gives one, while a size out of range, a missing field or an
// extra one rejects the whole text.
INSTANTIATE_TEST_SUITE_P(Cases, StoredPlacement,
    ::testing::Values(StoredCase{"Whole", "10 20 540 960 0", true},
                      StoredCase{"Fullscreen", "-1900 0 800 600 1", true},
                      StoredCase{"Empty", "", false},
                      StoredCase{"Cut", "10 20 540", false},
                      StoredCase{"TrailingJunk", "10 20 540 960 0 7", false},
                      StoredCase{"TooSmall", "0 0 10 10 0", false},
                      StoredCase{"Huge", "0 0 99999 960 0", false},
                      StoredCase{"FullscreenNotAFlag", "0 0 540 960 2", false},
                      StoredCase{"Words", "left top wide tall no", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopWindow, TheSavedPlaceAndSizeComeBackAtTheNextStart) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    testing_support::TempDir dir;
    dir.UseAsDataDirectory();
    Log::SetQuiet(true);
    EngineOptions options = testing_support::HiddenWindowEngineOptions();
    options.width = 300;
    options.height = 400;
    options.position = Vec2(40, 60);
    {
        auto made = Engine::Create(options);
        ASSERT_TRUE(made.engine) << made.error;
        // The placement is read back from the live window, so these checks also show that the
        // options reached it.
        const Window::Placement p = made.engine->window()->placement();
        EXPECT_EQ(p.x, 40);
        EXPECT_EQ(p.y, 60);
        EXPECT_EQ(p.width, 300);
        WindowPlacement::Save(p);
        Prefs::Save();
    }
    // The engine was destroyed at the end of the block above, so the placement has to come from
    // the preferences.
    const auto loaded = WindowPlacement::Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->x, 40);
    EXPECT_EQ(loaded->height, 400);
    EXPECT_FALSE(loaded->fullscreen);
    Prefs::DeleteAll();
    Log::SetQuiet(false);
}

TEST(DesktopWindow, F12WritesTheFrameIntoThePicturesFolder) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    testing_support::TempDir pictures;
    // The screenshot folder is a child of the temporary directory, which keeps the pictures out of
    // the user's own folder.
    testing_support::ScopedEnv folder("XDG_PICTURES_DIR", (pictures.path() / "Shots").c_str());
    Log::SetQuiet(true);
    EngineOptions options = testing_support::HiddenWindowEngineOptions();
    auto made = Engine::Create(options);
    ASSERT_TRUE(made.engine) << made.error;
    ScreenshotKey::AttachTo(*made.engine);
    made.engine->StepFrames(2);
    // Frames without a key press must write nothing.
    EXPECT_TRUE(pictures.List("Shots").empty());
    for (int press = 0; press < 2; ++press) {
        Input::InjectKey(Key::F12, true);
        made.engine->StepFrames(1);
        // The release gets its own frame, so that the next round's press is a new key-down and not
        // a key still held.
        Input::InjectKey(Key::F12, false);
        made.engine->StepFrames(1);
    }
    const auto shots = pictures.List("Shots");
    ASSERT_EQ(shots.size(), 2u) << "two presses, two pictures, even within one second";
    for (const std::string& name : shots) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(name.rfind("snowball-", 0), 0u) << name;
        // A PNG file starts with one non-text byte and then the letters PNG, hence the offset of
        // 1.
        EXPECT_EQ(pictures.Read("Shots/" + name).substr(1, 3), "PNG") << name;
    }
    // The engine is torn down while the log is still quiet.
    made.engine.reset();
    Log::SetQuiet(false);
}

}  // namespace
