// Every screen drawn by the GL backend under Xvfb, in Chinese, English and Russian on a portrait
// phone and in English in a wide window: the title, the confirmation panel, the tutorial card, the
// settings, the skins, the tournament ladder, matching, the countdown, the in-game display, the
// victory display, the result, the roulette and the rank-up popup. Each picture is saved beside the
// test binary and checked where its screen must show: the colour of its main button or panel, and
// on the result the rank gauge drawn to the share it holds.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "config/Lang.h"
#include "config/LangText.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "arena/GameRuleController.h"
#include "progression/ScoreManager.h"
#include "screens/EffectButton.h"
#include "screens/NewSkinPopup.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/GlCapture.h"
#include "tests/support/XvfbDisplay.h"

using S = StateManager;

namespace {

struct ShotCase {
    const char* lang;
    int width, height;
    const char* suffix;  // of the pictures' names, after the language
};

class WindowScreens : public GameScreens {
public:
    explicit WindowScreens(const ShotCase& c) : GameScreens(false, c.width, c.height, true), case_(c) {}
    void TestBody() override {}
    using GameScreens::Screen;
    using GameScreens::services;

    // Saves the frame as screen_<name>_<lang><suffix>.png and counts the pixels near the element's
    // centre that have its cap's (or image's) colour.
    int Shot(const std::string& name, const std::string& element, float tolerance = 0.12f) {
        engine().StepFrames(1);
        std::optional<engine::PixelImage> image = engine().graphics().renderer().CaptureFrame();
        if (!image) return -1;
        last_ = *image;
        const std::string file = "screen_" + name + "_" + case_.lang + case_.suffix + ".png";
        engine::WritePng(testing_support::NextToTheBinary(file.c_str()), *image);
        engine::GameObject& g = Named(element);
        engine::Color want{1, 1, 1, 1};
        if (auto* b = g.GetComponent<EffectButton>(); b && b->Cap.Get()) want = b->Cap.Get()->color;
        else if (auto* i = g.GetComponent<engine::Image>()) want = i->color;
        engine::Ui::LayoutNow();
        const engine::Rect r = g.GetComponent<engine::RectTransform>()->ScreenRect();
        const float sx = static_cast<float>(image->width) / engine::Screen::size().x;
        const float sy = static_cast<float>(image->height) / engine::Screen::size().y;
        const engine::Vec2 centre{(r.x + r.width * 0.3f) * sx, (r.y + r.height * 0.5f) * sy};
        return testing_support::CountNear(*image, centre, 4, want, tolerance);
    }
    // The share of the image's rectangle that shows its colour in the last picture.
    float DrawnShare(const std::string& element) {
        const auto& image = *Named(element).GetComponent<engine::Image>();
        engine::Ui::LayoutNow();
        const engine::Rect r = image.rectTransform()->ScreenRect();
        const float sx = static_cast<float>(last_.width) / engine::Screen::size().x;
        const float sy = static_cast<float>(last_.height) / engine::Screen::size().y;
        const engine::Rect px{r.x * sx, r.y * sy, r.width * sx, r.height * sy};
        return static_cast<float>(testing_support::CountInRect(last_, px, image.color, 0.12f)) / (px.width * px.height);
    }
    using GameScreens::Seconds;
    using GameScreens::StepTo;
    using GameScreens::Tap;
    using GameScreens::Named;
    using GameScreens::player;

private:
    ShotCase case_;
    engine::PixelImage last_;
};

class ScreenShots : public ::testing::TestWithParam<ShotCase> {};

}  // namespace

TEST_P(ScreenShots, EveryScreenShowsItsMainElement) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    const std::string lang = GetParam().lang;
    LangText::UseLang(std::make_shared<Lang>(lang));
    WindowScreens game(GetParam());
    auto expectShown = [&](const char* name, const char* element, float tolerance = 0.12f) {
        EXPECT_GT(game.Shot(name, element, tolerance), 10) << name << ": " << element << " not seen";
    };
    game.Seconds(0.5);
    expectShown("title", "StartButton");

    game.services().score.SetContinuousFailTimes(2);
    game.Tap("StartButton");
    game.Seconds(0.3);
    expectShown("confirm", "AdStartButton");
    game.Tap("DirectStartButton");
    ASSERT_TRUE(S::current == &S::Matching);
    game.Seconds(0.8);
    expectShown("matching", "MatchingRow", 0.2f);  // a translucent panel over the scene
    ASSERT_TRUE(game.StepTo(S::CountDown, 5));
    game.Seconds(0.8);
    expectShown("countdown", "TutorialViewer");
    ASSERT_TRUE(game.StepTo(S::Game, 3));
    game.Seconds(1.5);
    expectShown("hud", "KillsPanel");

    // The opponents drop out one after another and the player wins: the finishing order fills.
    for (const auto& enemy : game.services().rules.ActiveEnemies())
        if (BallHolderController* e = enemy.Get()) game.services().score.AddPlayerToOrder(*e);
    game.services().score.AddPlayerToOrder(game.player());
    S::Game.ShiftTo(S::Success);
    game.Seconds(0.8);
    expectShown("success", "HeaderBadge");
    ASSERT_TRUE(game.StepTo(S::Result, 4));
    game.Seconds(3.2);
    expectShown("result", "ContinueButton");
    game.Seconds(3);  // the gauge has finished counting (it may rest at a rank's start, empty)
    expectShown("result_gauge", "ContinueButton");
    const float held = game.Named("gauge").GetComponent<engine::Image>()->fillAmount;
    EXPECT_NEAR(game.DrawnShare("gauge"), held, 0.08f) << "the rank gauge is not drawn to its share";
    S::Result.ShiftTo(S::RouletteUI);
    game.Seconds(1.5);
    expectShown("roulette", "StartSpinButton");
    S::RouletteUI.ShiftTo(S::Back);
    ASSERT_TRUE(S::current == &S::Title);
    // The win raised the rank from the bottom: the title celebrates it first.
    game.Seconds(3);
    expectShown("rankup", "RankUpCloseButton");
    game.Tap("RankUpCloseButton");
    game.Seconds(0.7);
    // The first win unlocked a skin: the new-skin popup follows.
    if (game.Screen<NewSkinPopup>().shown()) {
        expectShown("newskin", "UseButton");
        game.Tap("CloseButton");
        game.Seconds(0.3);
    }

    game.Tap("OpenSettingButton");
    game.Seconds(0.6);
    expectShown("settings", "BackButton");
    game.Tap("BackButton");
    game.Seconds(0.3);
    game.Tap("SkinButton");
    game.Seconds(0.6);
    expectShown("skins", "CancelButton");
    game.Tap("CancelButton");
    game.Seconds(0.5);
    ASSERT_TRUE(S::current == &S::Title);
    S::Title.ShiftTo(S::Tournament);  // its button shows only when the configuration turns it on
    game.Seconds(0.5);
    expectShown("tournament", "startButton");
    game.Tap("TournamentBackButton");
    ASSERT_TRUE(S::current == &S::Title);
    game.Named("TutorialPanel").SetActive(true);
    game.Seconds(0.2);
    expectShown("tutorial", "OkButton");

    LangText::UseLang(nullptr);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndWindows, ScreenShots,
                         ::testing::Values(ShotCase{"cn", 540, 960, ""}, ShotCase{"en", 540, 960, ""},
                                           ShotCase{"ru", 540, 960, ""}, ShotCase{"en", 1280, 720, "_wide"}),
                         [](const auto& info) { return std::string(info.param.lang) + info.param.suffix; });
