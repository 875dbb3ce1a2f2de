// What the frame draws and how the backends count it: visibility, materials, order, sky, 2D layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "tests/engine_render/RenderFixture.h"

using namespace engine;

namespace {

// Builds small scenes, runs the app for a frame or two and compares the result with counts worked
// out by hand. After app.Frames(), stats() gives the totals and frame() the sorted draw items; the
// helper below looks a component up among those items by its id. Both describe the last frame, so
// a change to the scene needs another app.Frames() before it shows. The texture test runs no frame
// and talks to the headless backend directly.
bool Drawn(const RenderFrame& f, const Component& c) {
    return std::any_of(f.items.begin(), f.items.end(), [&](const DrawItem& d) { return d.source == c.id(); });
}

class GraphicsTest : public RenderFixture {};

TEST_F(GraphicsTest, SharedMaterialDrawsEachObjectWithOneBinding) {
    AddCamera();
    auto ice = Material::Create(ShaderKind::Lit, {0.8f, 0.9f, 1, 1});
    AddRenderer("a", ice, {-1, 0, 0});
    AddRenderer("b", ice, {1, 0, 0});
    app.Frames(1);
    // Two boxes of 12 triangles make 24. The one shader change and the one material change add up
    // to the two state changes.
    EXPECT_EQ(stats().drawCalls, 2);
    EXPECT_EQ(stats().shaderChanges, 1);
    EXPECT_EQ(stats().materialChanges, 1);
    EXPECT_EQ(stats().stateChanges, 2);
    EXPECT_EQ(stats().triangles, 24);
}

TEST_F(GraphicsTest, HiddenAndDisabledObjectsAreNotDrawn) {
    AddCamera();
    auto m = Material::Create();
    auto& parent = AddRenderer("parent", m);
    auto& child = AddRenderer("child", m, {0, 2, 0});
    // Hiding the parent has to hide the child as well, although the child's own renderer stays
    // enabled.
    child.transform().SetParent(&parent.transform());
    auto& other = AddRenderer("other", m, {3, 0, 0});

    parent.gameObject().SetActive(false);
    other.SetEnabled(false);
    app.Frames(1);
    EXPECT_EQ(stats().drawCalls, 0);
    EXPECT_FALSE(Drawn(frame(), child));

    parent.gameObject().SetActive(true);
    app.Frames(1);
    EXPECT_TRUE(Drawn(frame(), parent));
    EXPECT_TRUE(Drawn(frame(), child));
    EXPECT_FALSE(Drawn(frame(), other));

    app.scene().Destroy(child.gameObject());
    // Only the parent is left to draw: the child is destroyed and the third object is still
    // disabled.
    app.Frames(2);
    EXPECT_EQ(stats().drawCalls, 1);
}

TEST_F(GraphicsTest, TwoMaterialsOnATwoPartMeshAreTwoDraws) {
    AddCamera({0, 5, -10}, {30, 0, 0});
    // The sector's top is submesh 0 and takes the material passed here; slot 1 covers the
    // remaining faces.
    auto& part = AddRenderer("part", Material::Create(ShaderKind::Lit, {1, 1, 1, 1}), {},
                             Primitives::RingSector({2, 4, 0, 60, 0.5f, 6}));
    part.SetSharedMaterial(Material::Create(ShaderKind::Lit, {0.5f, 0.6f, 0.7f, 1}), 1);
    app.Frames(1);
    EXPECT_EQ(stats().drawCalls, 2);
    EXPECT_EQ(stats().materialChanges, 2);
    EXPECT_EQ(stats().shaderChanges, 1);
    EXPECT_EQ(stats().triangles, static_cast<std::int64_t>(part.mesh()->triangleCount()));

    // With a single slot, every submesh falls back to it.
    part.SetSharedMaterials({Material::Create()});
    app.Frames(1);
    // Sharing a material does not merge the submeshes: there are still two draws, but only one
    // binding.
    EXPECT_EQ(stats().drawCalls, 2);
    EXPECT_EQ(stats().materialChanges, 1);
}

TEST_F(GraphicsTest, MaterialWriteMakesAPerRendererCopy) {
    AddCamera();
    auto shared = Material::Create(ShaderKind::Lit, {1, 1, 1, 1});
    auto& a = AddRenderer("a", shared);
    auto& b = AddRenderer("b", shared);
    // The first call to material() gives this renderer a private copy in place of the shared
    // material, so the original and the other renderer stay white.
    a.material().SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(shared->GetColor("_Color"), Color(1, 1, 1, 1));
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_NE(a.sharedMaterial(), shared);
    EXPECT_EQ(a.sharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));
    // The second write goes to the same copy.
    Material* copy = &a.material();
    a.material().SetColor("_SunColor", {0, 1, 0, 1});
    EXPECT_EQ(&a.material(), copy);
    EXPECT_TRUE(copy->HasProperty("_SunColor"));
    EXPECT_FALSE(shared->HasProperty("_SunColor"));
    app.Frames(1);
    // One binding is for the original on b, the other for the copy on a.
    EXPECT_EQ(stats().materialChanges, 2);
}

TEST_F(GraphicsTest, OpaqueGroupedByMaterialThenTransparentFarToNear) {
    AddCamera();
    auto blue = Material::Create(ShaderKind::Lit, {0, 0, 1, 1});
    auto white = Material::Create(ShaderKind::Lit);
    auto glass = Material::Create(ShaderKind::Unlit, {1, 1, 1, 0.5f});
    glass->SetBlend(BlendMode::Alpha);
    // The materials are interleaved and the near glass is added before the far one, so drawing in
    // creation order would fail the checks below.
    auto& nearGlass = AddRenderer("nearGlass", glass, {0, 0, 0});
    AddRenderer("w1", white, {0, 0, 2});
    AddRenderer("b1", blue, {0, 0, 4});
    auto& farGlass = AddRenderer("farGlass", glass, {0, 0, 20});
    AddRenderer("w2", white, {0, 0, 6});
    AddRenderer("b2", blue, {0, 0, 8});
    app.Frames(1);
    const auto& items = frame().items;
    ASSERT_EQ(items.size(), 6u);
    // opaqueCount is also the index where the blended items begin: 0 to 3 are opaque, 4 and 5 are
    // glass. Which opaque material comes first is left open.
    EXPECT_EQ(frame().opaqueCount, 4u);
    EXPECT_EQ(items[0].material, items[1].material);
    EXPECT_EQ(items[2].material, items[3].material);
    // From the camera at z = -10 the far pane is 30 away and the near one 10. The far one has to
    // be drawn first so that the near one blends over it.
    EXPECT_EQ(items[4].source, farGlass.id());
    EXPECT_EQ(items[5].source, nearGlass.id());
    // Opaque lit (one program), then blended unlit (another); one binding per material.
    EXPECT_EQ(stats().shaderChanges, 2);
    EXPECT_EQ(stats().materialChanges, 3);
}

TEST_F(GraphicsTest, SkyIsOneMoreDrawOnlyWhenTheCameraClearsToIt) {
    auto& camera = AddCamera();
    AddRenderer("box", Material::Create());
    RenderSettings::skybox = Material::Create(ShaderKind::Sky);
    app.Frames(1);
    // AddCamera() clears to a solid colour, so setting a skybox material is not enough to get a
    // sky.
    EXPECT_EQ(frame().sky, nullptr);
    EXPECT_EQ(stats().drawCalls, 1);

    camera.clearFlags = CameraClearFlags::Skybox;
    app.Frames(1);
    EXPECT_EQ(frame().sky, RenderSettings::skybox.get());
    EXPECT_EQ(stats().drawCalls, 2);
    EXPECT_EQ(stats().shaderChanges, 2);

    camera.gameObject().SetActive(false);
    app.Frames(1);
    EXPECT_FALSE(frame().hasCamera);
    // The box is still active, but with no camera there is no view to draw it from.
    EXPECT_EQ(stats().drawCalls, 0);
}

TEST_F(GraphicsTest, FrameCarriesLightAmbientAndFog) {
    AddCamera();
    auto& sun = app.scene().CreateGameObject("Sun").AddComponent<Light>();
    // A pitch of 90 degrees turns the light's forward axis straight down, hence the direction of y
    // = -1 below.
    sun.transform().SetEulerAngles({90, 0, 0});
    sun.color = {1, 0.5f, 0.5f, 1};
    sun.intensity = 2;
    RenderSettings::ambientLight = {0.2f, 0.3f, 0.4f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.9f, 0.9f, 1, 1};
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 50;
    app.Frames(1);
    EXPECT_TRUE(frame().hasSun);
    EXPECT_NEAR(frame().sunDirection.y, -1, 1e-5f);
    // The colour is multiplied by the intensity and alpha is left alone: (1, 0.5, 0.5) times 2 is
    // (2, 1, 1).
    EXPECT_EQ(frame().sunColor, Color(2, 1, 1, 1));
    EXPECT_EQ(frame().ambientSky, RenderSettings::ambientLight);
    EXPECT_TRUE(frame().fog);
    EXPECT_EQ(frame().fogEnd, 50);

    // Skybox ambient takes the sky's colours.
    auto sky = Material::Create(ShaderKind::Sky);
    sky->SetColor("_TopColor", {0, 0, 1, 1});
    sky->SetColor("_BottomColor", {1, 1, 1, 1});
    RenderSettings::skybox = sky;
    RenderSettings::ambientMode = AmbientMode::Skybox;
    sun.gameObject().SetActive(false);
    app.Frames(1);
    EXPECT_FALSE(frame().hasSun);
    // The top colour becomes the ambient from above and the bottom colour the ambient from below;
    // the ambientLight set earlier no longer shows.
    EXPECT_EQ(frame().ambientSky, Color(0, 0, 1, 1));
    EXPECT_EQ(frame().ambientGround, Color(1, 1, 1, 1));
}

TEST_F(GraphicsTest, TwoDLayerBatchesByTextureAndClipAndEmptiesAfterTheFrame) {
    const std::uint8_t texel[4] = {10, 20, 30, 255};
    const TextureId tex = headless->CreateTexture({1, 1}, texel);
    auto& ui = graphics->ui();
    ui.AddRect({0, 0, 10, 10}, {1, 1, 1, 1});
    // Colour does not split a batch, so this red quad joins the white one before it.
    ui.AddRect({10, 0, 10, 10}, {1, 0, 0, 1});
    ui.AddRect({20, 0, 10, 10}, {1, 1, 1, 1}, tex);
    Quad2D clipped;
    clipped.clipped = true;
    clipped.clip = {0, 0, 5, 5};
    clipped.texture = tex;
    ui.Add(clipped);
    // This has the same texture and clip state as the first two quads, but joining them would draw
    // it before the textured quads that were added in between.
    ui.AddRect({40, 0, 10, 10}, {1, 1, 1, 1});
    app.Frames(1);
    // Drawn without any camera: the UI needs none.
    EXPECT_EQ(stats().quads2D, 5);
    EXPECT_EQ(stats().drawCalls, 4);      // white×2 | tex | tex clipped | white
    // The clip splits the two tex quads into separate draws without binding the texture again.
    EXPECT_EQ(stats().textureChanges, 3);  // white, tex, white
    EXPECT_EQ(stats().triangles, 10);
    EXPECT_TRUE(graphics->ui().quads().empty());
    app.Frames(1);
    EXPECT_EQ(stats().drawCalls, 0);
}

TEST_F(GraphicsTest, HeadlessTexturesKeepTheirTexels) {
    // One byte per texel, so 4 by 3 texels take 12 bytes.
    std::vector<std::uint8_t> atlas(4 * 3, 0);
    const TextureId id = headless->CreateTexture({4, 3, true, true}, atlas);
    const std::uint8_t patch[4] = {1, 2, 3, 4};
    // The patch starts at column 2, row 1, so its two rows land at 1·4 + 2 = 6 and 2·4 + 2 = 10.
    headless->UpdateTexture(id, 2, 1, 2, 2, patch);
    // 3 + 2 passes the width of 4 and 2 + 2 the height of 3. The patch is dropped whole: cutting
    // it to fit would write 1 at index 11, where 4 is expected.
    headless->UpdateTexture(id, 3, 2, 2, 2, patch);  // sticks out: ignored
    const auto* t = headless->FindTexture(id);
    ASSERT_NE(t, nullptr);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4};
    EXPECT_EQ(t->texels, expected);
    ASSERT_NE(headless->FindTexture(0), nullptr);  // the white texel
    headless->DestroyTexture(id);
    EXPECT_EQ(headless->FindTexture(id), nullptr);
}

TEST_F(GraphicsTest, BatchingDrawsNeighboursOfOneKindAsOneWithTheirColoursAndPlacesBaked) {
    graphics->SetBatching(true);
    AddCamera();
    auto red = Material::Create(ShaderKind::Lit, {1, 0, 0, 1});
    auto blue = Material::Create(ShaderKind::Lit, {0, 0, 1, 1});
    auto water = Material::Create(ShaderKind::Water);  // another shader: its own draw
    auto wavy = Material::Create(ShaderKind::Lit);
    wavy->SetFloat("_Glow", 1);  // more than a colour: never batched
    AddRenderer("red", red, {-2, 0, 0});
    auto& moved = AddRenderer("blue", blue, {2, 0, 0});
    moved.transform().SetLocalScale({2, 1, 1});
    AddRenderer("sea", water, {0, -3, 0});
    AddRenderer("wavy", wavy, {0, 3, 0});
    app.Frames(1);
    // Red and blue merge into one draw while the water and the wavy box keep their own. Merging
    // loses no geometry: four boxes of 12 triangles are still 48.
    EXPECT_EQ(stats().drawCalls, 3);
    EXPECT_EQ(stats().triangles, 48);
    const auto& items = frame().items;
    // The batch has no mesh of its own; its geometry lies in the frame's dynamic buffers.
    const auto batch = std::find_if(items.begin(), items.end(), [](const DrawItem& d) { return d.mesh == nullptr; });
    ASSERT_NE(batch, items.end());
    EXPECT_EQ(batch->triangleCount(), 24u);
    // The batch's vertices sit where the boxes are, in their own colours.
    bool sawRed = false, sawBlue = false;
    for (std::uint32_t n = 0; n < batch->indexCount; ++n) {
        // firstIndex is an offset into the frame's index array, and the values there address the
        // frame's whole vertex array, with no base vertex to add.
        const Vertex& v = frame().dynamicVertices[frame().dynamicIndices[batch->firstIndex + n]];
        if (v.color == Color{1, 0, 0, 1}) {
            sawRed = true;
            // A unit box centred on -2 reaches from -2.5 to -1.5, so a vertex left in local space
            // would fail here.
            EXPECT_NEAR(v.position.x, -2, 0.5f + 1e-4f);
        } else if (v.color == Color{0, 0, 1, 1}) {
            sawBlue = true;
            EXPECT_NEAR(v.position.x, 2, 1.0f + 1e-4f);  // scaled to two units across
        } else {
            ADD_FAILURE() << "a vertex of neither colour";
        }
    }
    EXPECT_TRUE(sawRed && sawBlue);

    // Off again, every surface draws on its own.
    graphics->SetBatching(false);
    app.Frames(1);
    EXPECT_EQ(stats().drawCalls, 4);
}

}  // namespace
