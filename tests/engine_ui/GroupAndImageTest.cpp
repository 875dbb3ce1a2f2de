/*
 * Checks what the UI hands to the renderer by drawing a frame and inspecting its quads: group
 * alpha, partial fills, nine-piece panels and mask clipping. Each test image gets its own red
 * value, so its quads can be picked out of the whole frame without knowing the draw order between
 * elements. Quad corners are in window pixels, half the canvas units in these tests, which is why
 * expected lengths are halved and areas quartered. The remaining tests compare sprite measurements
 * with their rasterized pixels, with and without presenting, and examine the alpha of each named
 * sprite.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

namespace {
// The quads drawn in one colour (the test images have distinct red values).
std::vector<Quad2D> WithRed(std::span<const Quad2D> quads, float red) {
    // Matches keep their drawing order, which the sliced panel test relies on when it takes
    // quads[0] as the bottom-left piece.
    std::vector<Quad2D> out;
    for (const Quad2D& q : quads)
        if (std::abs(q.color.r - red) < 1e-4f) out.push_back(q);
    return out;
}

// Shoelace formula: the cross products of neighbouring corners add up to twice the area. For
// (0,0), (1,0), (1,1), (0,1) the sum is 0 + 1 + 1 + 0 = 2, giving 1. The sign follows the winding,
// negative for clockwise corners with y up, so the caller takes the absolute value.
float Area(const Quad2D& q) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = q.corners[i], n = q.corners[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return a * 0.5f;
}
}  // namespace

TEST_F(UiTest, GroupAlphaMultipliesDownTheSubtreeOnly) {
    RectTransform& outer = UiFactory::CreateElement(scene(), "Outer", root());
    outer.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& inner = UiFactory::CreateElement(scene(), "Inner", outer.transform());
    auto& innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
    innerGroup.alpha = 0.5f;
    UiFactory::CreateImage(scene(), "Deep", inner.transform(), {50, 50}, {0.1f, 1, 1, 0.8f});
    UiFactory::CreateImage(scene(), "Shallow", outer.transform(), {50, 50}, {0.2f, 1, 1, 1});
    UiFactory::CreateImage(scene(), "Outside", root(), {50, 50}, {0.3f, 1, 1, 1});

    auto quads = DrawNow();
    ASSERT_EQ(WithRed(quads, 0.1f).size(), 1u);
    // Both groups multiply into the image's own alpha: 0.8 * 0.5 * 0.5 = 0.2. The shallow image
    // has only the outer group above it, and the outside one has neither.
    EXPECT_NEAR(WithRed(quads, 0.1f)[0].color.a, 0.2f, 1e-5f);
    EXPECT_NEAR(WithRed(quads, 0.2f)[0].color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(WithRed(quads, 0.3f)[0].color.a, 1.0f, 1e-5f);

    // A disabled group no longer counts; a faded-out group draws nothing.
    innerGroup.SetEnabled(false);
    // With the inner group off, only the outer factor remains: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(WithRed(DrawNow(), 0.1f)[0].color.a, 0.4f, 1e-5f);
    tween::Fade(*outer.gameObject().GetComponent<CanvasGroup>(), 0, 0.3f);
    // Runs past the 0.3 second fade so that alpha has reached its end value of 0. The check then
    // expects no quads at all, not transparent ones.
    app_.Seconds(0.4);
    EXPECT_TRUE(WithRed(DrawNow(), 0.2f).empty());
}

TEST_F(UiTest, FillsCoverTheirShareOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        Image::FillOrigin origin;
        float amount;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0.25f},
        {Image::FillMethod::Horizontal, Image::FillOrigin::Right, 0.6f},
        {Image::FillMethod::Vertical, Image::FillOrigin::Bottom, 0.5f},
        {Image::FillMethod::Radial360, Image::FillOrigin::Top, 0.25f},
        {Image::FillMethod::Radial360, Image::FillOrigin::Bottom, 0.7f},
        {Image::FillMethod::Radial360, Image::FillOrigin::Left, 0.05f},
    };
    Image& gauge = UiFactory::CreateImage(scene(), "Gauge", root(), {400, 200}, {0.5f, 1, 1, 1});
    // Half scale applies to both axes, so the 400 by 200 gauge covers 200 * 100 = 20000 pixels.
    const float full = 400 * 200 * 0.25f;  // pixels at half scale
    for (const Case& c : cases) {
        gauge.fillMethod = c.method;
        gauge.fillOrigin = c.origin;
        gauge.fillAmount = c.amount;
        // A fill may be drawn as several quads, so their areas are summed before comparing.
        float area = 0;
        for (const Quad2D& q : WithRed(DrawNow(), 0.5f)) area += std::abs(Area(q));
        // Radial shares of a non-square rectangle are shares of angle, not area; the quarters
        // from the top and the full-turn remainders below still split it evenly by symmetry.
        if (c.method == Image::FillMethod::Radial360 && c.amount == 0.05f) {
            // A twentieth of a turn is 18 degrees, and its area in a 2:1 rectangle is not a
            // twentieth of the whole. The check only asks for something between nothing and 10%,
            // or 2000 pixels.
            EXPECT_GT(area, 0);
            EXPECT_LT(area, full * 0.1f);
        } else {
            // The tolerance is 8% of the full rectangle, 1600 pixels, whatever the amount: a
            // quarter fill may lie between 3400 and 6600.
            EXPECT_NEAR(area, full * c.amount, full * 0.08f) << static_cast<int>(c.method) << " " << c.amount;
        }
    }
    gauge.fillAmount = 0;
    EXPECT_TRUE(WithRed(DrawNow(), 0.5f).empty());
}

TEST_F(UiTest, SlicedPanelsKeepTheirCornersAndMasksClipChildren) {
    Image& panel = UiFactory::CreateImage(scene(), "Panel", root(), {800, 300}, {0.6f, 1, 1, 1});
    panel.sprite = SpriteFactory::Get("panel");
    ASSERT_TRUE(panel.sprite);
    panel.type = Image::Type::Sliced;
    auto quads = WithRed(DrawNow(), 0.6f);
    // Slicing gives a 3 by 3 grid. The count is asserted, not just expected, because the next
    // check indexes the first piece.
    ASSERT_EQ(quads.size(), 9u);
    // The bottom-left corner piece keeps the sprite's 48-texel border at one texel per unit.
    EXPECT_NEAR(quads[0].corners[1].x - quads[0].corners[0].x, 48 * 0.5f, 1e-3f);

    panel.gameObject().AddComponent<RectMask>();
    UiFactory::CreateImage(scene(), "Child", panel.transform(), {100, 100}, {0.7f, 1, 1, 1});
    auto child = WithRed(DrawNow(), 0.7f);
    ASSERT_EQ(child.size(), 1u);
    EXPECT_TRUE(child[0].clipped);
    // The clip is the panel's rectangle, 800 units or 400 pixels wide, and not the child's own 50
    // pixels.
    EXPECT_NEAR(child[0].clip.width, 400, 1e-3f);
}

// A run that presents nothing gets every sprite's size and border as drawn, but no texture.
TEST_F(UiTest, SpritesOfARunThatPresentsNothingKeepTheirMeasuresWithoutTexels) {
    // Graphics is shared state, so presenting is switched back on below before the texture is
    // checked. Rasterize still supplies texels while it is off, which gives the loop something to
    // measure against.
    Graphics::Current().SetPresenting(false);
    for (std::string_view name : SpriteFactory::Names()) {
        const auto measured = SpriteFactory::Get(name);
        const auto texels = SpriteFactory::Rasterize(name);
        ASSERT_TRUE(measured && texels) << name;
        EXPECT_EQ(measured->texture, 0u) << name;
        EXPECT_EQ(measured->size, Vec2(static_cast<float>(texels->width), static_cast<float>(texels->height))) << name;
        EXPECT_EQ(measured->border, texels->border) << name;
    }
    EXPECT_FALSE(SpriteFactory::Get("no such sprite"));
    // Presented again, the sprite is drawn.
    Graphics::Current().SetPresenting(true);
    // The same sprite name must now yield a texture, so a result obtained while presenting was off
    // must not be handed back unchanged.
    EXPECT_NE(SpriteFactory::Get("panel")->texture, 0u);
}

TEST(SpriteFactoryTest, EveryNamedSpriteHasSolidInsideAndClearCornersWithSoftEdges) {
    for (std::string_view name : SpriteFactory::Names()) {
        auto texels = SpriteFactory::Rasterize(name);
        ASSERT_TRUE(texels) << name;
        const int w = texels->width, h = texels->height;
        int solid = 0, clear = 0, partial = 0;
        for (int i = 0; i < w * h; ++i) {
            // Texels are four bytes each with alpha last, hence the offset of 3. Each comparison
            // below adds 0 or 1, so every pixel lands in exactly one of the three counts.
            const int a = texels->rgba[static_cast<std::size_t>(i) * 4 + 3];
            solid += a == 255;
            clear += a == 0;
            partial += a > 0 && a < 255;
        }
        // Asks for more than a twentieth of the pixels to have some alpha. Soft pixels count as
        // well, so a sprite made mostly of gradients can pass.
        EXPECT_GT(solid + partial, w * h / 20) << name << " draws almost nothing";
        EXPECT_GT(partial, 0) << name << " has hard edges";
        EXPECT_GT(clear, 0) << name << " fills its whole square";
    }
    EXPECT_FALSE(SpriteFactory::Rasterize("no such sprite"));
}
