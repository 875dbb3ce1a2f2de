// Every text of every screen, in every language, fits its box at a portrait phone's 1080×1920 and
// at a wide desktop window: the texts as the flow shows them through a whole autoplayed match (the
// title, matching, countdown, play, victory or defeat, result), then every element of every screen
// switched on at once (popups, the roulette, the settings) for the texts written in the layouts,
// and every streak caption.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "config/Lang.h"
#include "config/LangText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "screens/InGameUI.h"
#include "screens/ScreenText.h"
#include "tests/screens/ScreenFixture.h"

namespace {

struct FitCase {
    const char* lang;
    int width, height;
};

std::string Describe(const engine::Text& t) {
    std::ostringstream out;
    const engine::TextLayout layout = t.Layout();
    out << t.gameObject().name;
    if (const engine::Transform* p = t.transform().parent()) out << " in " << p->gameObject().name;
    out << " \"" << t.text << "\" needs " << layout.extent.x << "x" << layout.extent.y << " at size " << layout.fontSize
        << " in " << t.rectTransform()->size().x << "x" << t.rectTransform()->size().y;
    return out.str();
}

class TextFit : public ::testing::TestWithParam<FitCase> {};

class FitScreens : public GameScreens {
public:
    FitScreens(const FitCase& c) : GameScreens(true, c.width, c.height) {}
    void TestBody() override {}
    void Step() { engine().StepFrames(1); }

    // Texts that do not fit (or are shrunk below three quarters of their size) right now.
    void Collect(std::set<std::string>& out) {
        engine::Ui::LayoutNow();
        std::vector<engine::Text*> texts;
        scene().FindObjectsOfType(texts, false);
        for (engine::Text* t : texts) {
            if (t->text.empty() || !t->isActiveAndEnabled()) continue;
            const engine::TextLayout layout = t->Layout();
            const bool shrunk = layout.fontSize < t->fontSize * 0.74f;
            if (!layout.fits || shrunk) out.insert(Describe(*t));
        }
    }
    engine::Text& StreakCaption() { return *InGameUI::Instance()->killSeqCountText.Get(); }
    void ShowEverything() {
        std::vector<engine::RectTransform*> all;
        scene().FindObjectsOfType(all, true);
        for (engine::RectTransform* rt : all) rt->gameObject().SetActive(true);
    }
};

}  // namespace

TEST_P(TextFit, NoTextOverflowsItsBox) {
    const FitCase c = GetParam();
    LangText::UseLang(std::make_shared<Lang>(c.lang));
    std::set<std::string> overflowing;
    {
        FitScreens game(c);
        LangText::UseLang(std::make_shared<Lang>(c.lang));
        bool sawResult = false;
        for (int frame = 0; frame < 60 * 150 && !(sawResult && StateManager::current == &StateManager::Title); ++frame) {
            game.Step();
            sawResult |= StateManager::current == &StateManager::Result;
            if (frame % 20 == 0) game.Collect(overflowing);
        }
        EXPECT_TRUE(sawResult);
        game.ShowEverything();
        game.Step();
        game.Collect(overflowing);
        // Every streak word, whichever the match happened to show.
        for (int kills = 2; kills <= 6; ++kills) {
            game.StreakCaption().text = screens::Tr(InGameUI::StreakWord(kills));
            game.Collect(overflowing);
        }
    }
    std::string list;
    for (const std::string& o : overflowing) list += "\n  " + o;
    EXPECT_TRUE(overflowing.empty()) << c.lang << " at " << c.width << "x" << c.height << ":" << list;
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndWindows, TextFit,
                         ::testing::Values(FitCase{"cn", 1080, 1920}, FitCase{"en", 1080, 1920}, FitCase{"ja", 1080, 1920},
                                           FitCase{"ko", 1080, 1920}, FitCase{"es", 1080, 1920}, FitCase{"pt", 1080, 1920},
                                           FitCase{"ru", 1080, 1920}, FitCase{"cn", 1920, 1080}, FitCase{"en", 1920, 1080},
                                           FitCase{"ja", 1920, 1080}, FitCase{"ko", 1920, 1080}, FitCase{"es", 1920, 1080},
                                           FitCase{"pt", 1920, 1080}, FitCase{"ru", 1920, 1080}),
                         [](const auto& info) {
                             return std::string(info.param.lang) + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
