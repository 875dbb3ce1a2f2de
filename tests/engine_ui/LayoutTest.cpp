#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

namespace {
struct WindowCase {
    int width, height;
    float scale;  // expected pixels per canvas unit (match 0.5 between width and height)
};

class LayoutAtSize : public UiTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    LayoutAtSize() : UiTest(GetParam().width, GetParam().height) {}
};

void ExpectRect(Rect got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 0.05f);
    EXPECT_NEAR(got.y, want.y, 0.05f);
    EXPECT_NEAR(got.width, want.width, 0.05f);
    EXPECT_NEAR(got.height, want.height, 0.05f);
}
}  // namespace

TEST_P(LayoutAtSize, AnchorsAndPivotsPlaceRectanglesInCanvasUnitsAndPixels) {
    const WindowCase w = GetParam();
    EXPECT_NEAR(canvas_->scaleFactor(), w.scale, 1e-4f);
    const Vec2 c = canvas_->size();

    // Top-right corner, pivot on its own top-right, inset by (20, 30).
    RectTransform& badge = UiFactory::CreateElement(scene(), "Badge", root(), {200, 100});
    badge.SetAnchors({1, 1}, {1, 1});
    badge.pivot = {1, 1};
    badge.SetAnchoredPosition({-20, -30});
    // Stretched across the bottom with a margin, 150 high, pivot at its bottom edge.
    RectTransform& bar = UiFactory::CreateElement(scene(), "Bar", root(), {-80, 150});
    bar.SetAnchors({0, 0}, {1, 0});
    bar.pivot = {0.5f, 0};
    bar.SetAnchoredPosition({0, 40});
    // A child anchored to its parent's left half, pivot bottom-left, scaled by its Transform.
    RectTransform& half = UiFactory::CreateElement(scene(), "Half", bar.transform(), {0, -50});
    half.SetAnchors({0, 0}, {0.5f, 1});
    half.pivot = {0, 0};
    half.SetAnchoredPosition({10, 25});
    half.transform().SetLocalScale({2, 1, 1});
    Ui::LayoutNow();

    ExpectRect(badge.CanvasRect(), {c.x - 220, c.y - 130, 200, 100});
    ExpectRect(bar.CanvasRect(), {40, 40, c.x - 80, 150});
    const float halfWidth = (c.x - 80) * 0.5f;
    ExpectRect(half.CanvasRect(), {50, 65, halfWidth * 2, 100});
    EXPECT_NEAR(half.size().x, halfWidth, 0.05f);

    const Rect px = badge.ScreenRect();
    ExpectRect(px, {(c.x - 220) * w.scale, (c.y - 130) * w.scale, 200 * w.scale, 100 * w.scale});
    // World positions of UI objects are window pixels: the badge's pivot is its top-right corner.
    EXPECT_NEAR(badge.transform().position().x, (c.x - 20) * w.scale, 0.05f);
    EXPECT_NEAR(badge.transform().position().y, (c.y - 30) * w.scale, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutAtSize,
                         ::testing::Values(WindowCase{540, 960, 0.5f},
                                           // Wider than the reference: sqrt(1200/1080 * 1600/1920).
                                           WindowCase{1200, 1600, 0.962250f}));

TEST_F(UiTest, ResizingTheWindowKeepsAnchoredPlacesAndAnOutsideLocalPositionBecomesTheAnchoredPosition) {
    RectTransform& e = UiFactory::CreateElement(scene(), "E", root(), {100, 100});
    e.SetAnchors({0, 1}, {0, 1});
    e.SetAnchoredPosition({60, -60});
    Ui::LayoutNow();
    const Vec2 before = Vec2(e.transform().position());
    EXPECT_NEAR(before.x, 30, 0.01f);  // 60 units at half scale
    EXPECT_NEAR(before.y, 960 - 30, 0.01f);

    Resize(1080, 1920);
    Ui::LayoutNow();
    EXPECT_NEAR(e.transform().position().x, 60, 0.01f);
    EXPECT_NEAR(e.transform().position().y, 1920 - 60, 0.01f);

    // A Transform tween or a game component moving the element by its local position.
    Vec3 lp = e.transform().localPosition();
    e.transform().SetLocalPosition(lp + Vec3(5, 7, 0));
    EXPECT_NEAR(e.anchoredPosition().x, 65, 1e-3f);
    EXPECT_NEAR(e.anchoredPosition().y, -53, 1e-3f);
    Ui::LayoutNow();
    EXPECT_NEAR(e.anchoredPosition().x, 65, 1e-3f);
}

TEST_F(UiTest, SetSizeWithCurrentAnchorsChangesOneAxisOnly) {
    RectTransform& e = UiFactory::CreateElement(scene(), "E", root(), {0, 120});
    e.SetAnchors({0, 0.5f}, {1, 0.5f});
    Ui::LayoutNow();
    const float width = e.size().x;
    e.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 300);
    Ui::LayoutNow();
    EXPECT_FLOAT_EQ(e.size().y, 300);
    EXPECT_FLOAT_EQ(e.size().x, width);
}

TEST_F(UiTest, UiTweensAnimateAnchoredPositionAndSize) {
    RectTransform& e = UiFactory::CreateElement(scene(), "E", root(), {100, 100});
    tween::AnchorPos(e, {300, -200}, 0.5f).SetEase(Ease::Linear);
    tween::SizeDelta(e, {200, 50}, 0.5f).SetEase(Ease::Linear);
    app_.Seconds(0.25);
    EXPECT_NEAR(e.anchoredPosition().x, 150, 12);
    app_.Seconds(0.5);
    EXPECT_FLOAT_EQ(e.anchoredPosition().x, 300);
    EXPECT_FLOAT_EQ(e.anchoredPosition().y, -200);
    EXPECT_FLOAT_EQ(e.sizeDelta.x, 200);
}

TEST_F(UiTest, AnExpandingCanvasKeepsTheWholeReferenceInsideWideAndTallWindows) {
    canvas_->expand = true;
    struct Case {
        int w, h;
        float scale;
        Vec2 size;
    };
    const Case cases[] = {{1920, 1080, 0.5625f, {3413.33f, 1920}},  // wide: the full height, more width
                          {1080, 2400, 1.0f, {1080, 2400}},          // a tall phone: the full width, more height
                          {540, 960, 0.5f, {1080, 1920}}};
    for (const Case& c : cases) {
        Resize(c.w, c.h);
        EXPECT_NEAR(canvas_->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas_->size().x, c.size.x, 0.05f);
        EXPECT_NEAR(canvas_->size().y, c.size.y, 0.05f);
    }
}
