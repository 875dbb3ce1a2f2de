// The pause panel over a match: Esc or a controller's Start freezes the match without shifting the
// game flow, its buttons resume, open the settings and quit, the volume rows change and keep the
// player's volumes, and the panel drawn by the GL backend shows over the match.
#include <gtest/gtest.h>

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "arena/SoundVolumes.h"
#include "progression/UserDataManager.h"
#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/host/Pause.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixelImage.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/StateManager.h"
#include "screens/PauseMenu.h"
#include "tests/presentation/PlayingGame.h"
#include "tests/support/GlCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualController.h"
#include "tests/support/XvfbDisplay.h"

using engine::Input;
using engine::Key;
using testing_support::PlayingGame;

namespace {

// The EXPECT only records a wrong count and carries on, so `at(0)` is what stops a scene without a
// menu: it throws instead of reading past an empty list.
PauseMenu& Menu(PlayingGame& g) {
    std::vector<PauseMenu*> menus;
    g.engine().scene().FindObjectsOfType(menus, true);
    EXPECT_EQ(menus.size(), 1u);
    return *menus.at(0);
}

SoundVolumes& Volumes(PlayingGame& g) { return *g.engine().scene().FindObjectOfType<SoundVolumes>(); }

// Holds the key for one frame and leaves it up for the next. Without the second frame, two presses
// of the same key in a row would run together as one long hold.
void Press(PlayingGame& g, Key key) {
    Input::InjectKey(key, true);
    g.Frames(1);
    Input::InjectKey(key, false);
    g.Frames(1);
}

class PauseMenuTest : public ::testing::Test {
protected:
    // Runs before the test body builds its game, so the preferences written during the test land
    // in this test's own folder.
    PauseMenuTest() { data.UseAsDataDirectory(); }
    // The destructor body runs before `data` is destroyed, so the folder is still there while the
    // preferences are cleared. Volumes lowered in one test would otherwise be met by the next.
    ~PauseMenuTest() override { engine::Prefs::DeleteAll(); }
    testing_support::TempDir data;
};

TEST_F(PauseMenuTest, EscFreezesTheMatchWithoutShiftingTheFlowAndEscResumesIt) {
    PlayingGame g(5);
    ASSERT_TRUE(g.ok()) << g.error();
    PauseMenu& menu = Menu(g);
    Press(g, Key::Escape);
    ASSERT_TRUE(menu.open());
    EXPECT_TRUE(engine::Pause::Held(engine::Pause::Reason::Menu));
    const double frozen = engine::Time::timeAsDouble();
    g.Frames(120);
    // An exact comparison of doubles on purpose: the game clock must not move at all in the 120
    // frames, not merely slow down.
    EXPECT_EQ(engine::Time::timeAsDouble(), frozen);
    EXPECT_EQ(StateManager::current, &StateManager::Game) << "the flow stays where it was";

    Press(g, Key::Escape);
    EXPECT_FALSE(menu.open());
    EXPECT_FALSE(engine::Pause::paused());
    g.Frames(30);
    EXPECT_GT(engine::Time::timeAsDouble(), frozen);
}

TEST_F(PauseMenuTest, TheButtonsResumeOpenTheSettingsAndQuit) {
    PlayingGame g(5);
    ASSERT_TRUE(g.ok()) << g.error();
    PauseMenu& menu = Menu(g);
    menu.Open();
    // Raises the click event directly, with no pointer and no frame in between, so the checks that
    // follow also require the menu to act within the click itself.
    menu.settingsButton.Get()->Clicked.OnNext();
    EXPECT_TRUE(menu.settingsShown());
    Press(g, Key::Escape);
    EXPECT_TRUE(menu.open()) << "Esc on the settings page goes back to the panel";
    EXPECT_FALSE(menu.settingsShown());
    menu.resumeButton.Get()->Clicked.OnNext();
    EXPECT_FALSE(menu.open());
    EXPECT_FALSE(engine::Pause::paused());
    menu.Open();
    menu.quitButton.Get()->Clicked.OnNext();
    EXPECT_FALSE(g.engine().app().quitRequested()) << "quit asks first";
    EXPECT_TRUE(menu.shown(PauseMenu::Page::Quit));
    Press(g, Key::Escape);
    EXPECT_TRUE(menu.shown(PauseMenu::Page::Main)) << "Esc on the question goes back to the panel";
    // The question is asked twice more, once refused and once confirmed. Only the confirmation may
    // set the quit request, which is why the flag is read after each answer.
    menu.quitButton.Get()->Clicked.OnNext();
    menu.quitCancelButton.Get()->Clicked.OnNext();
    EXPECT_TRUE(menu.shown(PauseMenu::Page::Main));
    EXPECT_FALSE(g.engine().app().quitRequested());
    menu.quitButton.Get()->Clicked.OnNext();
    menu.quitConfirmButton.Get()->Clicked.OnNext();
    EXPECT_TRUE(g.engine().app().quitRequested());
}

TEST_F(PauseMenuTest, BackToTheTitleLeavesTheMatchAndATournamentMatchCountsAsLost) {
    PlayingGame g(5);
    ASSERT_TRUE(g.ok()) << g.error();
    PauseMenu& menu = Menu(g);
    menu.Open();
    menu.titleButton.Get()->Clicked.OnNext();
    g.Frames(2);
    EXPECT_EQ(StateManager::current, &StateManager::Title);
    EXPECT_FALSE(menu.open());
    EXPECT_FALSE(engine::Pause::paused());
    // Each entry still in the list must hold an empty reference; a list with no entries passes as
    // well.
    for (const auto& enemy : GameRuleController::Instance()->ActiveEnemies()) EXPECT_FALSE(enemy.Get()) << "an opponent stays";

    // A tournament match on the third level: the ladder starts again, and the title hands over to it.
    UserData& data = UserDataManager::Instance().Data();
    // Levels count from zero, so 2 is the third one. It has to differ from 0 here, or the reset
    // checked below would prove nothing.
    data.currentTournamentLevel = 2;
    // Set before the shift to Matching, so the match is a tournament one from its start.
    GameRuleController::Instance()->isTournament = true;
    StateManager::Title.ShiftTo(StateManager::Matching);
    ASSERT_TRUE(g.RunUntil([] { return StateManager::current == &StateManager::Game; }, 10));
    menu.Open();
    menu.titleButton.Get()->Clicked.OnNext();
    // No frame is stepped after the click: the ladder reset, the cool-down and the shift to
    // Tournament all have to happen inside the handler.
    EXPECT_EQ(data.currentTournamentLevel, 0);
    EXPECT_NE(data.tournamentResetCDTime, 0) << "lost, with the cool-down";
    EXPECT_EQ(StateManager::current, &StateManager::Tournament);
}

TEST_F(PauseMenuTest, TheVolumeRowsStepTheVolumesAndTheyAreSaved) {
    PlayingGame g(5);
    ASSERT_TRUE(g.ok()) << g.error();
    PauseMenu& menu = Menu(g);
    menu.Open();
    menu.ShowSettings(true);
    ASSERT_EQ(std::size(menu.volumeRows), 3u);
    // Row 1 is the music; row 0 is the master volume, the one the keyboard test further down
    // changes.
    const PauseMenu::VolumeRow& music = menu.volumeRows[1];
    EXPECT_EQ(music.value.Get()->text, "100%");
    music.raise.Get()->Clicked.OnNext();
    EXPECT_EQ(music.value.Get()->text, "100%") << "already at the top";
    // Each click takes off ten points, so three clicks bring 100 to 70. The label, the live
    // volume, the preference and the file must then all agree.
    for (int i = 0; i < 3; ++i) music.lower.Get()->Clicked.OnNext();
    EXPECT_EQ(music.value.Get()->text, "70%");
    EXPECT_EQ(Volumes(g).RPMusicVolume.Value(), 70);
    // The default of -1 can't be mistaken for a volume, so a preference that was never written
    // shows up as such.
    EXPECT_EQ(engine::Prefs::GetInt(SoundVolumes::Keys::Music, -1), 70);
    // Reads the file itself, since the line above would also pass if the value were held only in
    // memory.
    EXPECT_NE(data.Read("prefs.json").find("\"musicVolume\":70"), std::string::npos) << data.Read("prefs.json");
}

TEST_F(PauseMenuTest, AMatchEndingUnderThePanelEndsThePauseAndEscAfterItOpensNothing) {
    PlayingGame g(5);
    ASSERT_TRUE(g.ok()) << g.error();
    PauseMenu& menu = Menu(g);
    menu.Open();
    // Ends the match from the flow's side while the panel is still open; nobody presses resume, so
    // the pause has to be let go by the menu's own reaction to the new state.
    StateManager::current->ShiftTo(StateManager::LosePlayer);
    g.Frames(1);
    EXPECT_FALSE(menu.open());
    EXPECT_FALSE(engine::Pause::paused());
    Press(g, Key::Escape);
    EXPECT_FALSE(menu.open());
}

TEST_F(PauseMenuTest, AControllersStartButtonPausesThroughTheSameKey) {
    PlayingGame g(5);
    ASSERT_TRUE(g.ok()) << g.error();
    // The controller appears after the engine is running, and a frame passes before its first
    // button, so its arrival and the press fall in different frames.
    testing_support::VirtualController pad;
    ASSERT_TRUE(pad.ok()) << pad.error();
    g.Frames(1);
    pad.SetButton(engine::GamepadButton::Start, true);
    g.Frames(1);
    pad.SetButton(engine::GamepadButton::Start, false);
    g.Frames(1);
    EXPECT_TRUE(Menu(g).open());
}

TEST_F(PauseMenuTest, ArrowsAndReturnOrTheDpadAndAWorkThePanel) {
    PlayingGame g(5);
    ASSERT_TRUE(g.ok()) << g.error();
    PauseMenu& menu = Menu(g);
    Press(g, Key::Escape);
    ASSERT_TRUE(menu.open());
    Press(g, Key::Down);  // resume → settings
    Press(g, Key::Enter);
    ASSERT_TRUE(menu.settingsShown());
    Press(g, Key::Enter);  // the first row's −
    EXPECT_EQ(Volumes(g).RPMasterVolume.Value(), 90);

    // Takes over where the keyboard left the focus, on the first row's minus. That is why one step
    // right reaches the plus, and one press brings the master volume from 90 back to 100.
    testing_support::VirtualController pad;
    ASSERT_TRUE(pad.ok()) << pad.error();
    g.Frames(1);
    const auto tap = [&](engine::GamepadButton b) {
        pad.SetButton(b, true);
        g.Frames(1);
        pad.SetButton(b, false);
        g.Frames(1);
    };
    tap(engine::GamepadButton::DpadRight);  // the first row's +
    tap(engine::GamepadButton::South);
    EXPECT_EQ(Volumes(g).RPMasterVolume.Value(), 100);
    tap(engine::GamepadButton::East);  // back to the panel, as Esc
    EXPECT_TRUE(menu.open());
    EXPECT_FALSE(menu.settingsShown());
    // Closing the panel with this press proves the focus: had it stayed on the settings button,
    // the settings page would have opened instead.
    tap(engine::GamepadButton::South);  // resume is focused again
    EXPECT_FALSE(menu.open());
    EXPECT_FALSE(engine::Pause::paused());
}

TEST_F(PauseMenuTest, ThePanelShowsOverTheMatchInTheGlFrame) {
    // Comes before the game because the window needs a display to open on, and being declared
    // first it is also destroyed last, after the engine has gone.
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    engine::EngineOptions options = testing_support::HiddenWindowEngineOptions();
    PlayingGame g(5, false, options);
    ASSERT_TRUE(g.ok()) << g.error();
    Menu(g).Open();
    g.Frames(2);
    auto image = g.engine().graphics().renderer().CaptureFrame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(engine::WritePng(testing_support::NextToTheBinary("pause_menu_screenshot.png"), *image).ok);
    Menu(g).ShowSettings(true);
    g.Frames(2);
    // Only saves a second picture, and is passed over if there is no frame. The colour checks
    // below use `image`, captured before the settings page was shown.
    if (auto settings = g.engine().graphics().renderer().CaptureFrame()) {
        EXPECT_TRUE(engine::WritePng(testing_support::NextToTheBinary("pause_settings_screenshot.png"), *settings).ok);
    }
    // The pale card fills the middle (sampled in its margin, beside the buttons); the dimmed match
    // shows at the edges.
    const engine::Color middle = image->AtScreen(image->width * 16 / 100, image->height / 2);
    EXPECT_GT(middle.b, 0.85f);
    EXPECT_GT(middle.r, 0.8f);
    const engine::Color corner = image->AtScreen(4, 4);
    // Compares the sums of the three channels: with a middle of 0.9, 0.9 and 0.95, together 2.75,
    // the corner has to stay under 2.15.
    EXPECT_LT(corner.r + corner.g + corner.b, middle.r + middle.g + middle.b - 0.6f);
}

}  // namespace
