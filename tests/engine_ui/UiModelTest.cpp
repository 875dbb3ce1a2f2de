// 3D figures inside the UI: drawn at their element's place in the draw order, in canvas units with
// depth scaled like width, left out of the scene camera's frame, clipped by masks and not drawn at
// all where a mask hides them wholly.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiModel.h"

using namespace engine;

namespace {

class UiModelTest : public UiTest {
protected:
    // An element holding a UiModel with one box `size` canvas units wide, `offset` from its middle.
    MeshRenderer& Figure(const char* name, Transform& parent, Vec2 at, float size, Vec3 offset = {0, 0, 0}) {
        RectTransform& holder = UiFactory::CreateElement(scene(), name, parent);
        holder.SetAnchoredPosition(at);
        holder.gameObject().AddComponent<UiModel>();
        GameObject& piece = scene().CreateGameObject("Piece", &holder.transform());
        piece.transform().SetLocalPosition(offset);
        piece.transform().SetLocalScale(Vec3(size));
        return piece.AddComponent<MeshRenderer>(Primitives::Box(), Material::Create());
    }
    static int Figures(const DrawList2D& list) {
        int n = 0;
        for (const Model2D& m : list.models()) n += m.firstOfFigure ? 1 : 0;
        return n;
    }
};

TEST_F(UiModelTest, AFigureDrawsBetweenTheElementsAroundItInCanvasUnitsAndNotInTheWorld) {
    GameObject& camera = scene().CreateGameObject("Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    MeshRenderer& inWorld = scene().CreateGameObject("World").AddComponent<MeshRenderer>(Primitives::Box(), Material::Create());

    UiFactory::CreateImage(scene(), "Back", root(), {300, 300});
    MeshRenderer& piece = Figure("Holder", root(), {0, 0}, 10, {20, 0, 0});
    UiFactory::CreateImage(scene(), "Caption", root(), {100, 40});

    const DrawList2D& list = DrawListNow();
    ASSERT_EQ(list.models().size(), 1u);
    EXPECT_EQ(list.quads().size(), 2u);
    const Model2D& m = list.models()[0];
    EXPECT_EQ(m.beforeQuad, 1u) << "after the back, under the caption";
    EXPECT_FALSE(m.clipped);
    // 540 × 960 pixels show the 1080 × 1920 canvas at half size.
    EXPECT_NEAR(m.model[3][0], 270 + 20 * 0.5f, 1e-3f);
    EXPECT_NEAR(m.model[3][1], 480, 1e-3f);
    EXPECT_NEAR(glm::length(Vec3(m.model[0])), 5, 1e-4f);
    EXPECT_NEAR(glm::length(Vec3(m.model[2])), 5, 1e-4f) << "depth keeps the figure's proportions";

    Frames(1);
    EXPECT_FALSE(InWorldFrame(piece)) << "the UI draws it, not the scene camera";
    EXPECT_TRUE(InWorldFrame(inWorld));
}

TEST_F(UiModelTest, AMaskClipsFiguresAndLeavesOutThoseItHidesWholly) {
    RectTransform& view = UiFactory::CreateElement(scene(), "View", root(), {200, 200});
    view.gameObject().AddComponent<RectMask>();
    Figure("Inside", view.transform(), {0, 0}, 40);
    Figure("AcrossTheEdge", view.transform(), {110, 0}, 40);
    Figure("Outside", view.transform(), {300, 0}, 40);
    Figure("Unmasked", root(), {300, 0}, 40);

    const DrawList2D& list = DrawListNow();
    EXPECT_EQ(Figures(list), 3) << "inside, across the edge, and the unmasked one";
    const Rect mask = view.ScreenRect();
    int clipped = 0;
    for (const Model2D& m : list.models()) {
        if (!m.clipped) continue;
        ++clipped;
        EXPECT_FLOAT_EQ(m.clip.x, mask.x);
        EXPECT_FLOAT_EQ(m.clip.width, mask.width);
    }
    EXPECT_EQ(clipped, 2);
}

}  // namespace
