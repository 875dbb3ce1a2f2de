/*
 * Checks what the component does to a label when it is added: it replaces the key with its
 * translation, switches to a shared font and applies the layout entry for the current language, if
 * there is one. The language is shared by all labels, so the helper sets it before building the
 * label and clears it on destruction.
 */
#include "config/LangText.h"

#include <gtest/gtest.h>

#include "config/Lang.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/HeadlessApp.h"

using engine::Text;
using engine::UiFactory;

namespace {
// A rank label of 300 × 80 with one layout switch for English.
struct Label {
    testing_support::HeadlessApp h;
    // Belongs to the scene in h, so it is valid for as long as this struct lives.
    Text* text = nullptr;

    explicit Label(const char* code, std::vector<LangTextConfig> configs) {
        // Has to come before AddComponent: the tests read the label right after construction,
        // without running a frame.
        LangText::UseLang(std::make_shared<const Lang>(code));
        engine::Canvas& canvas = UiFactory::CreateCanvas(h.scene());
        text = &UiFactory::CreateText(h.scene(), "Rank", canvas.transform(), {300, 80}, "青铜1级");
        text->fontSize = 40;
        text->gameObject().AddComponent<LangText>(std::move(configs));
    }
    // Runs before h is destroyed, and keeps one test's language from reaching the next.
    ~Label() { LangText::UseLang(nullptr); }
    float height() const { return text->rectTransform()->sizeDelta.y; }
};

// For English: best fit on, font size 30, height 120.
const std::vector<LangTextConfig> kEnglishOnly = {{"en", true, 30, 120}};
}  // namespace

TEST(LangText, OnAChineseDeviceTheKeyStaysAndNoFontIsLoaded) {
    Label l("cn", kEnglishOnly);
    EXPECT_EQ(l.text->text, "青铜1级");
    EXPECT_EQ(LangText::sharedFont(), nullptr);
    EXPECT_EQ(l.text->fontSize, 40);
}

TEST(LangText, TranslatesUsesTheSharedFontAndAppliesTheLanguagesLayout) {
    Label l("en", kEnglishOnly);
    EXPECT_EQ(l.text->text, "Bronze 1");
    // Without this check the next comparison would also pass if both fonts were null.
    ASSERT_NE(LangText::sharedFont(), nullptr);
    EXPECT_EQ(l.text->font(), LangText::sharedFont());
    EXPECT_TRUE(l.text->resizeTextForBestFit);
    EXPECT_EQ(l.text->fontSize, 30);
    EXPECT_FLOAT_EQ(l.height(), 120);
    EXPECT_FLOAT_EQ(l.text->rectTransform()->sizeDelta.x, 300);  // the width is kept
}

TEST(LangText, ALanguageWithoutAnEntryKeepsTheSceneLayout) {
    Label l("ru", kEnglishOnly);
    EXPECT_NE(l.text->text, "青铜1级");
    EXPECT_FALSE(l.text->resizeTextForBestFit);
    EXPECT_EQ(l.text->fontSize, 40);
    EXPECT_FLOAT_EQ(l.height(), 80);
}
