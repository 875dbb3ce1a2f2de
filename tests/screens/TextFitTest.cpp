// Every text of every screen, in every language, fits its box at a portrait phone's 1080×1920 and
// at a wide desktop window, without breaking a word across lines and without lines squeezed
// closer than their font's spacing: the texts as the flow shows them through a whole autoplayed
// match (the title, matching, countdown, play, victory or defeat, result), then every element of
// every screen switched on at once (popups, the roulette, the settings, the pause panel, the
// tournament) for the texts written in the layouts, and every streak caption. A word is a run of
// letters in a script written with spaces (Latin, Cyrillic, Hangul) or of katakana.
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

std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + k < utf8.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

bool InWord(char32_t c) {
    const bool latin = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F);
    const bool cyrillic = c >= 0x400 && c <= 0x4FF;
    const bool hangul = (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
    const bool katakana = (c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F);
    return latin || cyrillic || hangul || katakana;
}

// Why the laid-out lines read badly, or empty: a line that ends inside a word, or lines closer
// than the font's own spacing.
std::string LineFault(const engine::Text& t, const engine::TextLayout& layout) {
    if (layout.lines.size() > 1 && t.lineSpacing < 1) return "cramped lines";
    const std::u32string source = Decode(t.text);
    std::size_t at = 0;  // where the next line's first glyph is in the source
    for (std::size_t li = 0; li + 1 < layout.lines.size(); ++li) {
        const engine::TextLayout::Line& line = layout.lines[li];
        if (line.count == 0) continue;
        const char32_t first = layout.glyphs[line.first].code;
        while (at < source.size() && source[at] != first) ++at;
        at += line.count;
        if (at >= source.size()) return "";
        // The next line goes on right after this one's last character: no space or newline between.
        if (InWord(source[at - 1]) && InWord(source[at])) return "a word broken after character " + std::to_string(at);
    }
    return "";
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
            const std::string fault = LineFault(*t, layout);
            if (!layout.fits || shrunk || !fault.empty()) out.insert(Describe(*t) + (fault.empty() ? "" : ": " + fault));
        }
    }
    engine::Text& StreakCaption() { return *Screen<InGameUI>().killSeqCountText.Get(); }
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
