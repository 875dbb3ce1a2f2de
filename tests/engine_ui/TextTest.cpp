#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/detail/GlyphAtlas.h"
#include "engine/ui/detail/Utf8.h"

using namespace engine;

namespace {
const Font& DefaultFont() {
    static std::shared_ptr<Font> font = Font::Default();
    return *font;
}

std::vector<std::u32string> LinesOf(const TextLayout& layout) {
    std::vector<std::u32string> out;
    for (const auto& line : layout.lines) {
        std::u32string s;
        for (std::size_t i = 0; i < line.count; ++i) s += layout.glyphs[line.first + i].code;
        out.push_back(s);
    }
    return out;
}

TextLayout Lay(std::u32string_view text, float width, float height = 1000, float size = 40) {
    TextSettings s;
    s.fontSize = size;
    s.rect = {0, 0, width, height};
    return TextLayout::Compute(DefaultFont(), text, s);
}
}  // namespace

TEST(FontTest, TheDefaultFontIsNotoSansCjkAndCoversEveryScriptTheGameShows) {
    const Font& font = DefaultFont();
    EXPECT_EQ(font.family(), "Noto Sans CJK SC");
    for (char32_t c : std::u32string_view(U"击杀Tournamentランク랭크Рейтинг"))
        EXPECT_TRUE(font.HasGlyph(c)) << static_cast<std::uint32_t>(c);
    EXPECT_GT(font.Advance(U'击'), font.Advance(U'i'));
    // The replacement font of a translated text is found the same way.
    auto second = Font::FromResources("Fonts/NotoSansCJKjp-Regular.otf");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->HasGlyph(U'ラ'));
}

TEST(FontTest, ACharacterOutsideTheShippedSubsetDrawsAsTheBoxGlyph) {
    const Font& font = DefaultFont();
    const char32_t rare = U'\u9F98';  // not in any text of the game
    EXPECT_FALSE(font.HasGlyph(rare));
    const GlyphBitmap box = font.Rasterize(rare, 40);
    EXPECT_GT(box.width, 8);
    EXPECT_GT(box.height, 16);
    int inked = 0;
    for (std::uint8_t v : box.coverage) inked += v > 128;
    EXPECT_GT(inked, box.width * 2) << "an outline, not an empty space";
    EXPECT_GT(font.Advance(rare), 0.3f);
}

TEST(TextLayoutTest, LatinBreaksAtSpacesAndChineseBetweenCharactersButNotBeforeClosingPunctuation) {
    const float w = DefaultFont().Advance(U'a') * 40;
    auto latin = LinesOf(Lay(U"snow ball fight", w * 10));
    EXPECT_EQ(latin, (std::vector<std::u32string>{U"snow ball", U"fight"}));

    const float han = DefaultFont().Advance(U'雪') * 40;
    auto chinese = LinesOf(Lay(U"雪球大作战开始了", han * 3.5f));
    EXPECT_EQ(chinese, (std::vector<std::u32string>{U"雪球大", U"作战开", U"始了"}));
    // "。" may not start a line, so "战" moves down with it.
    auto punct = LinesOf(Lay(U"雪球大战。好", han * 4.2f));
    EXPECT_EQ(punct, (std::vector<std::u32string>{U"雪球大", U"战。好"}));
    // Korean breaks at its spaces; a katakana word stays whole while the kanji beside it may part.
    const float hangul = DefaultFont().Advance(U'한') * 40;
    EXPECT_EQ(LinesOf(Lay(U"추가 생명을 챙겨", hangul * 5.5f)), (std::vector<std::u32string>{U"추가 생명을", U"챙겨"}));
    const float kana = DefaultFont().Advance(U'ラ') * 40;
    EXPECT_EQ(LinesOf(Lay(U"幸運ルーレット", kana * 6.5f)), (std::vector<std::u32string>{U"幸運", U"ルーレット"}));
    // A word longer than the line is cut where it overflows; newlines always break.
    auto longWord = LinesOf(Lay(U"abcdefghij\nk", w * 4.5f));
    ASSERT_EQ(longWord.size(), 4u);
    EXPECT_EQ(longWord.back(), U"k");
}

TEST(TextLayoutTest, BestFitShrinksToTheLargestSizeThatFitsAndAlignmentPlacesLines) {
    TextSettings s;
    s.rect = {0, 0, 300, 100};
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 60;
    const auto shortText = TextLayout::Compute(DefaultFont(), U"击杀:3", s);
    const auto longText = TextLayout::Compute(DefaultFont(), U"Tournament Tournament Tournament Tournament", s);
    EXPECT_EQ(shortText.fontSize, 60);
    EXPECT_LT(longText.fontSize, 30);
    EXPECT_GE(longText.fontSize, 10);
    EXPECT_TRUE(longText.fits);
    EXPECT_LE(longText.extent.y, 100.01f);
    // One size larger would not fit.
    TextSettings bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = longText.fontSize + 1;
    EXPECT_FALSE(TextLayout::Compute(DefaultFont(), U"Tournament Tournament Tournament Tournament", bigger).fits);

    TextSettings right = s;
    right.bestFit = false;
    right.fontSize = 30;
    right.alignment = TextAnchor::LowerRight;
    const auto placed = TextLayout::Compute(DefaultFont(), U"Рейтинг", right);
    EXPECT_NEAR(placed.EndPen().x, 300, 0.01f);
    EXPECT_NEAR(placed.lines[0].baseline, -DefaultFont().descender() * 30, 0.01f);
}

TEST(TextLayoutTest, TruncationKeepsTheLinesThatFitAndAlwaysTheFirst) {
    TextSettings s;
    s.fontSize = 40;
    s.rect = {0, 0, 100, 70};
    s.truncate = true;
    EXPECT_EQ(TextLayout::Compute(DefaultFont(), U"一二三四五六七八九十", s).lines.size(), 1u);
    s.rect.height = 10;
    EXPECT_EQ(TextLayout::Compute(DefaultFont(), U"一二三四五六七八九十", s).lines.size(), 1u);
}

TEST(Utf8Test, DecodingReplacesMalformedBytesAndPopRemovesWholeCharacters) {
    EXPECT_EQ(detail::DecodeUtf8("a\xE5\x87\xBB"), U"a击");
    // An overlong pair is one bad sequence; a byte that never starts one is another.
    EXPECT_EQ(detail::DecodeUtf8("\xC0\xAF\xFFz"), U"\uFFFD\uFFFDz");
    EXPECT_EQ(detail::DecodeUtf8("\xE5\x87"), U"\uFFFD");
    std::string s = "a击";
    detail::PopCodePoint(s);
    EXPECT_EQ(s, "a");
    EXPECT_EQ(detail::CountCodePoints("雪球ab"), 4u);
}

TEST_F(UiTest, TextDrawsItsGlyphsFromTheAtlasWithCoverageAndAnOutlineBeneath) {
    Text& label = UiFactory::CreateText(scene(), "Label", root(), {800, 120}, "击杀:3 ランク Рейтинг", 48);
    label.color = {0.9f, 0.2f, 0.1f, 1};
    auto quads = DrawNow();
    const std::size_t glyphs = detail::DecodeUtf8(label.text).size() - 2;  // two spaces draw nothing
    ASSERT_EQ(quads.size(), glyphs);
    const auto page = FindTexture(quads[0].texture);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->desc.singleChannel);
    for (const Quad2D& q : quads) {
        // Sample the glyph's texels (rows from the top, v from the bottom): some coverage must be there.
        const int x0 = static_cast<int>(q.uv[0].x * page->desc.width), x1 = static_cast<int>(q.uv[2].x * page->desc.width);
        const int y0 = static_cast<int>((1 - q.uv[2].y) * page->desc.height);
        const int y1 = static_cast<int>((1 - q.uv[0].y) * page->desc.height);
        int covered = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) covered += page->texels[static_cast<std::size_t>(y) * page->desc.width + x] > 128;
        EXPECT_GT(covered, 4);
    }
    // Glyphs are packed once: drawing again adds nothing to the atlas.
    const std::size_t packed = Ui::glyphs()->glyphCount();
    DrawNow();
    EXPECT_EQ(Ui::glyphs()->glyphCount(), packed);

    label.outline = true;
    label.outlineColor = {0, 0, 0, 0.8f};
    auto outlined = DrawNow();
    ASSERT_EQ(outlined.size(), glyphs * 9);
    EXPECT_EQ(outlined[0].color, Color(0, 0, 0, 0.8f));
    EXPECT_EQ(outlined.back().color, label.color);
}

TEST_F(UiTest, TextExposesWhatLocalisedLayoutsChange) {
    Text& label = UiFactory::CreateText(scene(), "Label", root(), {400, 80}, "Tournament mode", 60);
    Ui::LayoutNow();
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = 12;
    label.resizeTextMaxSize = 60;
    EXPECT_LT(label.Layout().fontSize, 60);
    label.fontSize = 30;
    label.resizeTextForBestFit = false;
    EXPECT_EQ(label.Layout().fontSize, 30);
    label.SetFont(Font::FromResources("Fonts/NotoSansCJKjp-Regular.otf"));
    EXPECT_EQ(label.font()->family(), "Noto Sans CJK JP");
    label.SetFont(nullptr);
    EXPECT_EQ(label.font()->family(), "Noto Sans CJK JP");
    label.rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 200);
    Ui::LayoutNow();
    EXPECT_EQ(label.rectTransform()->size(), Vec2(400, 200));
}

TEST_F(UiTest, AScaleAnimationDrawsFromTheRestingGlyphsAndEachPassGoesPageByPage) {
    Text& label = UiFactory::CreateText(scene(), "Pop", root(), {800, 160}, "+12 双杀", 96);
    label.outline = true;
    label.outlineColor = {0, 0, 0, 1};
    DrawNow();
    const std::size_t resting = Ui::glyphs()->glyphCount();
    // Popping in from nothing to its size adds no glyph sizes on the way.
    for (int step = 1; step <= 20; ++step) {
        const float s = step / 20.0f;
        label.transform().SetLocalScale({s, s, 1});
        DrawNow();
    }
    EXPECT_EQ(Ui::glyphs()->glyphCount(), resting);

    // The outline's eight copies and the fill each come page by page: the quads change texture
    // at most once per pass and page, however the glyphs alternate between pages.
    label.transform().SetLocalScale({1, 1, 1});
    for (char32_t c = U'一'; Ui::glyphs()->pageCount() < 2; ++c) Ui::glyphs()->Get(*label.font(), c, 256);
    label.text = "+12 双杀 三杀 四杀";  // 三 and 四 go to the new page, between glyphs of the first
    const auto quads = DrawNow();
    int changes = 0;
    for (std::size_t i = 1; i < quads.size(); ++i) changes += quads[i].texture != quads[i - 1].texture;
    std::vector<TextureId> pages;
    for (const Quad2D& q : quads)
        if (std::find(pages.begin(), pages.end(), q.texture) == pages.end()) pages.push_back(q.texture);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_LE(changes, static_cast<int>(2 * pages.size()) - 1);
}

// Texts, code-drawn sprites and plain colour share the atlas, so a button-like row of them batches.
TEST_F(UiTest, TextsSpritesAndPlainColourDrawFromOneAtlasTexture) {
    Image& pill = UiFactory::CreateImage(scene(), "Pill", root(), {400, 100});
    pill.sprite = SpriteFactory::Get("pill");
    UiFactory::CreateImage(scene(), "Plain", root(), {50, 50}, {0.2f, 0.4f, 0.9f, 1});
    Image& star = UiFactory::CreateImage(scene(), "Star", root(), {60, 60});
    star.sprite = SpriteFactory::Get("star");
    UiFactory::CreateText(scene(), "Label", root(), {300, 80}, "开始 Start", 40);
    const auto quads = DrawNow();
    ASSERT_EQ(quads.size(), 3u + 7u);  // the pill, the block, the star and seven glyphs
    for (const Quad2D& q : quads) EXPECT_EQ(q.texture, quads[0].texture);
    EXPECT_EQ(pill.sprite->texture, quads[0].texture);
    const auto page = FindTexture(quads[0].texture);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->desc.singleChannel);
    // Around a sprite the atlas repeats its edge, so a stretched panel's rim filters to its own
    // colour rather than fading into the gap: the texel row above the pill is its top row again.
    const int side = page->desc.width;
    const int left = static_cast<int>(std::lround(pill.sprite->uvMin.x * side));
    const int top = static_cast<int>(std::lround((1 - pill.sprite->uvMax.y) * side));  // rows from the top
    const int width = static_cast<int>(pill.sprite->size.x);
    int opaqueRim = 0;
    for (int x = left; x < left + width; ++x) {
        const std::uint8_t edge = page->texels[static_cast<std::size_t>(top) * side + x];
        EXPECT_EQ(page->texels[static_cast<std::size_t>(top - 1) * side + x], edge) << "column " << x - left;
        opaqueRim += edge > 0;
    }
    EXPECT_GT(opaqueRim, 0) << "the pill reaches its top row";
}
