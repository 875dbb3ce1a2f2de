// Figures inside the UI drawn by the GL backend under Xvfb: cut off at the mask's edge, and a figure
// later in the UI order covering an earlier one even where the earlier one is nearer in depth.
#include <gtest/gtest.h>

#include "engine/host/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiModel.h"
#include "tests/support/GlCapture.h"
#include "tests/support/XvfbDisplay.h"

using namespace engine;

namespace {

// A flat-coloured box `size` canvas units wide under a new UiModel element at `at`, `depth` into the screen.
void Box(Scene& scene, Transform& parent, Vec2 at, float size, float depth, Color color) {
    RectTransform& holder = UiFactory::CreateElement(scene, "Figure", parent);
    holder.SetAnchoredPosition(at);
    holder.gameObject().AddComponent<UiModel>();
    GameObject& piece = scene.CreateGameObject("Box", &holder.transform());
    piece.transform().SetLocalPosition({0, 0, depth});
    piece.transform().SetLocalScale(Vec3(size));
    piece.AddComponent<MeshRenderer>(Primitives::Box(), Material::Create(ShaderKind::Unlit, color));
}

}  // namespace

TEST(UiModelScreenshot, FiguresAreCutAtTheMaskAndLaterOnesCoverEarlierOnes) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    EngineOptions options = testing_support::HiddenWindowEngineOptions();
    options.width = 540;
    options.height = 960;
    auto made = Engine::Create(options);
    ASSERT_TRUE(made.engine) << made.error;
    Engine& engine = *made.engine;
    Canvas& canvas = UiFactory::CreateCanvas(engine.scene());

    // The view: 200 × 200 pixels in the middle (the 1080 × 1920 canvas shows at half size).
    RectTransform& view = UiFactory::CreateElement(engine.scene(), "View", canvas.transform(), {400, 400});
    view.gameObject().AddComponent<RectMask>();
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    Box(engine.scene(), view.transform(), {150, 0}, 300, -400, red);  // 270 … 420 px across, past the edge at 370
    Box(engine.scene(), view.transform(), {150, 0}, 100, 400, green);  // farther, but drawn after
    engine.StepFrames(2);

    auto image = engine.graphics().renderer().CaptureFrame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(WritePng(testing_support::NextToTheBinary("ui_figures.png"), *image).ok);
    const auto near = [&](int x, int y, Color c) { return testing_support::ColorDifference(image->AtScreen(x, y), c) < 0.05f; };
    EXPECT_TRUE(near(290, 480, red)) << "the figure inside the view";
    EXPECT_FALSE(near(400, 480, red)) << "the figure past the mask's edge";
    EXPECT_TRUE(near(345, 480, green)) << "the later figure over the nearer, earlier one";
}
