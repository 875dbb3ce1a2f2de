// The tournament ladder as the player meets it in each of its looks: at the bottom, climbing with
// the hour to play the next level counting down, in the cool-down after a loss, and with the top
// beaten, first for the tournament skin (its figure spinning over the top level) and then for the
// experience prize.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/Utils.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/UserDataManager.h"
#include "screens/TournamentUI.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/GlCapture.h"
#include "tests/support/XvfbDisplay.h"

using S = StateManager;

namespace {

constexpr std::int64_t kNoon = 1812715200000;  // a day's middle after any stamp the record holds, so no cool-down ends during a test
std::int64_t Noon() { return kNoon; }

struct LadderLook {
    const char* name;
    int level;            // currentTournamentLevel
    bool coolDown;        // reset an hour ago with a cool-down
    int prizesTaken;      // tournamentTimes
    // What the screen shows.
    bool start, videoStart, prizeButton, coolDownTime;
    int flagAt;           // the flagged level, -1: none
    const char* countdown;  // the current level's time left, "": none
    bool figure;          // the tournament skin's figure over the top level; else the experience panel
};

class Ladder : public GameScreens, public ::testing::WithParamInterface<LadderLook> {
protected:
    Ladder() { previous_ = Utils::SetClock(&Noon); }
    ~Ladder() override { Utils::SetClock(previous_); }
    static bool Shown(engine::GameObject& g) { return g.activeInHierarchy(); }

private:
    Utils::Clock previous_;
};

const LadderLook kLooks[] = {
    {"Bottom", 0, false, 0, true, false, false, false, 0, "", true},
    {"Climbing", 2, false, 0, true, false, false, false, 2, "00:50:00", true},
    {"CoolDown", 0, true, 0, false, true, false, true, 0, "", true},
    {"TopBeatenForTheSkin", 5, false, 0, false, false, true, false, -1, "", true},
    {"TopBeatenForExperience", 5, false, 1, false, false, true, false, -1, "", false},
    {"CoolDownAfterAPrize", 0, true, 1, false, true, false, true, 0, "", false},
};

// The ladder's record for the look.
void Apply(const LadderLook& look, UserData& data) {
    data.currentTournamentLevel = look.level;
    data.lastTournamentLevelSuccessTime = kNoon - 10 * 60 * 1000;  // the last win 10 minutes ago
    data.tournamentResetCDTime = look.coolDown ? kNoon - Utils::HOUR_IN_MILLIS : 0;
    data.tournamentTimes = look.prizesTaken;
}

TEST_P(Ladder, ShowsItsLook) {
    const LadderLook look = GetParam();
    Apply(look, services().users.Data());
    S::Title.ShiftTo(S::Tournament);
    Seconds(0.3);

    EXPECT_EQ(Shown(Named("startButton")), look.start);
    EXPECT_EQ(Shown(Named("adStartButton")), look.videoStart);
    EXPECT_EQ(Shown(Named("getBonusButton")), look.prizeButton);
    EXPECT_EQ(Shown(Named("leftCDTimeContainer")), look.coolDownTime);
    if (look.coolDownTime) {
        EXPECT_EQ(Named("leftCDTimeText").GetComponent<engine::Text>()->text, "12:00:00");
    }

    std::vector<TournamentUI*> screens;
    scene().FindObjectsOfType(screens);
    ASSERT_EQ(screens.size(), 1u);
    const std::vector<engine::WeakRef<TournamentLevelUI>>& levels = screens[0]->levels;
    ASSERT_EQ(levels.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const TournamentLevelUI& level = *levels[static_cast<std::size_t>(i)].Get();
        const bool passed = i < look.level;
        EXPECT_EQ(level.main.Get()->color, passed ? TournamentLevelUI::passColor : TournamentLevelUI::normalColor) << i;
        EXPECT_EQ(level.text.Get()->text, passed ? "挑战成功" : level.levelName) << i;
        EXPECT_EQ(Shown(*level.flag.Get()), i == look.flagAt) << "flag on " << i;
        const bool counting = *look.countdown && i == look.level;
        EXPECT_EQ(Shown(*level.countdownContainer.Get()), counting) << "countdown on " << i;
        if (counting) {
            EXPECT_EQ(level.countdownText.Get()->text, look.countdown);
        }
    }

    const TournamentLevelUI::Prize& prize = levels.back().Get()->prize;
    EXPECT_EQ(Shown(*prize.modelHolder.Get()), look.figure);
    EXPECT_EQ(Shown(*prize.expBonusContainer.Get()), !look.figure);
    EXPECT_EQ(prize.bonusTitleText.Get()->anchoredPosition(),
              look.figure ? TournamentLevelUI::Prize::titleOverFigure : TournamentLevelUI::Prize::titleOverExperience);
    EXPECT_EQ(engine().graphics().lastFrame().figures2D, look.figure ? 1 : 0) << "the spinning skin drawn";
    if (!look.figure) {
        EXPECT_EQ(prize.expBonusText.Get()->text, "经验: +2000");
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, Ladder, ::testing::ValuesIn(kLooks), [](const auto& info) { return std::string(info.param.name); });

// The display comes up before the game's hidden window: a base constructed first.
struct Display {
    XvfbDisplay display;
};
class LadderPictures : private Display, public GameScreens {
protected:
    LadderPictures() : GameScreens(false, 540, 960, true) { previous_ = Utils::SetClock(&Noon); }
    ~LadderPictures() override { Utils::SetClock(previous_); }
    bool displayOk() const { return display.ok(); }

private:
    Utils::Clock previous_;
};

// Drawn by the GL backend, one picture per look (screen_ladder_<look>_cn.png beside the binary).
TEST_F(LadderPictures, EveryLookIsPictured) {
    ASSERT_TRUE(displayOk());
    for (const LadderLook& look : kLooks) {
        Apply(look, services().users.Data());
        S::Title.ShiftTo(S::Tournament);
        Seconds(0.5);
        std::optional<engine::PixelImage> image = engine().graphics().renderer().CaptureFrame();
        ASSERT_TRUE(image);
        const std::string file = std::string("screen_ladder_") + look.name + "_cn.png";
        EXPECT_TRUE(engine::WritePng(testing_support::NextToTheBinary(file.c_str()), *image).ok);
        Tap("TournamentBackButton");
        ASSERT_TRUE(S::current == &S::Title);
    }
}

}  // namespace
