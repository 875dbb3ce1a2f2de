// The GL backend under Xvfb with Mesa's software renderer: a small arena scene rendered, saved as a
// PNG beside the test binary, and checked at pixels that only a correct frame gets right.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WaterSurface.h"
#include "engine/render/Window.h"
#include "tests/support/GlCapture.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/support/HeadlessApp.h"

using namespace engine;
using testing_support::ColorDifference;
using testing_support::CountNear;
using testing_support::NextToTheBinary;

namespace {

// These colours are both given to the scene and expected in the captured pixels, so a change here
// moves the input and the check together. Fog, trail and sparks must stay far enough apart from
// the ice and sky for a colour match to mean something.
constexpr Color kFog{0.93f, 0.96f, 1.0f, 1};
constexpr Color kTrail{1.0f, 0.45f, 0.1f, 1};
constexpr Color kSpark{1.0f, 0.85f, 0.1f, 1};
constexpr Color kBadge{0.85f, 0.1f, 0.25f, 1};

// The weights add up to 1, so white gives 1 and black 0, and the 0.15 margin in the snowball check
// is a share of that range.
float Luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

class Screenshot : public testing::Test {
protected:
    // Returns the object so that callers can give its mesh a second material or keep a pointer to
    // it.
    GameObject& Make(const char* name, Vec3 position, Primitives::MeshPtr mesh, std::shared_ptr<Material> material) {
        auto& go = app.scene().CreateGameObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
        return go;
    }

    // A round field of a main disc and a ring of breakable parts, over the sea under a winter sky.
    void BuildArena() {
        // The settings are static and outlive a test, so start from the defaults rather than from
        // values set elsewhere.
        RenderSettings::Reset();
        RenderSettings::fog = true;
        RenderSettings::fogColor = kFog;
        // The camera stands about 23 units from the field's centre, just short of the fog's start,
        // so the snowball and trail keep their own colours. The far-sea point is about 141 units
        // away, well past the end at 75.
        RenderSettings::fogStartDistance = 24;
        RenderSettings::fogEndDistance = 75;
        RenderSettings::ambientLight = {0.5f, 0.56f, 0.68f, 1};
        auto sky = Material::Create(ShaderKind::Sky);
        sky->SetColor("_TopColor", {0.36f, 0.6f, 0.92f, 1});
        sky->SetColor("_BottomColor", {0.78f, 0.87f, 0.97f, 1});
        RenderSettings::skybox = sky;

        auto& cameraObject = app.scene().CreateGameObject("Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0, 10, -21});
        cameraObject.transform().SetEulerAngles({17, 0, 0});
        camera = &cameraObject.AddComponent<Camera>();
        camera->fieldOfView = 50;

        // Sunlight travelling right and down: the left sides of things are lit.
        auto& sun = app.scene().CreateGameObject("Sun").AddComponent<Light>();
        // A yaw of 90 turns the light along +x, so brightness on a ball changes from left to
        // right; the snowball check samples along that axis.
        sun.transform().SetEulerAngles({35, 90, 0});
        sun.color = {1, 0.97f, 0.9f, 1};
        sun.intensity = 0.75f;

        auto& sea = app.scene().CreateGameObject("Sea").AddComponent<WaterSurface>(300.0f, 60);
        // The far-sea check projects a point at this same height of -2.5, so the two have to move
        // together.
        sea.transform().SetPosition({0, -2.5f, 60});
        sea.sharedMaterial()->SetColor("_Color", {0.2f, 0.55f, 0.78f, 1});

        auto ice = Material::Create(ShaderKind::Lit, {0.9f, 0.96f, 1, 1});
        auto iceSide = Material::Create(ShaderKind::Lit, {0.45f, 0.68f, 0.9f, 1});
        auto& field = Make("Field", {0, -0.5f, 0}, Primitives::DiscSector(4.5f, 0, 360, 1, 24), ice);
        // Material slot 1 takes the darker side colour, while slot 0 keeps the ice passed to Make.
        field.GetComponent<MeshRenderer>()->SetSharedMaterial(iceSide, 1);
        // Each part gives up one degree at both ends: part 0 runs from 1 to 44 and part 1 from 46
        // to 89, leaving two degrees open between neighbours. The 4.6 likewise clears the main
        // disc's 4.5.
        for (int i = 0; i < 8; ++i) {
            auto& part = Make("Part", {0, -0.5f, 0}, Primitives::RingSector({4.6f, 8, 45.0f * i + 1, 45.0f * (i + 1) - 1, 1, 4}),
                              ice);
            part.GetComponent<MeshRenderer>()->SetSharedMaterial(iceSide, 1);
        }

        snowball = &Make("Snowball", {-2.5f, 1, 0.5f}, Primitives::Sphere(1, 2), Material::Create(ShaderKind::Lit, {1, 1, 1, 1}));
        Make("Red", {2.5f, 0.8f, 2}, Primitives::Sphere(0.8f, 1), Material::Create(ShaderKind::Lit, {0.95f, 0.3f, 0.3f, 1}));
        Make("Body", {0.5f, 0.9f, 4}, Primitives::Capsule(0.5f, 1.8f, 10), Material::Create(ShaderKind::Lit, {0.3f, 0.8f, 0.45f, 1}));

        auto& skier = app.scene().CreateGameObject("Skier");
        trail = &skier.AddComponent<TrailRenderer>();
        trail->time = 10;
        // Width and colour are equal at both ends, so a sample anywhere along the trail can expect
        // plain kTrail.
        trail->startWidth = trail->endWidth = 0.35f;
        trail->startColor = trail->endColor = kTrail;
        trail->alignment = TrailAlignment::Ground;
        // DriveSkier moves between about 0.2 and 0.36 units a frame, so this spacing lets nearly
        // every step leave a point, and the test needs more than 10.
        trail->minVertexDistance = 0.2f;
        trail->material = Material::Create(ShaderKind::Particles);
        // Without blending the ice cannot tint the trail, and its pixels can be matched to kTrail.
        trail->material->SetBlend(BlendMode::Opaque);

        auto& sparks = app.scene().CreateGameObject("Sparks");
        sparks.transform().SetPosition({2.5f, 2.5f, 2});
        // Turned to face straight up, which is why the test looks for sparks above the emitter.
        sparks.transform().SetEulerAngles({-90, 0, 0});
        particles = &sparks.AddComponent<ParticleSystem>();
        particles->startColor = kSpark;
        particles->startSize = {0.2f, 0.3f};
        particles->startLifetime = {5, 5};
        particles->startSpeed = {2.5f, 4.5f};
        particles->gravityModifier = 0.3f;
        particles->shapeAngle = 45;
        // With no steady rate and no looping, the sparks come from the single burst below. The
        // fixed lifetime of 5 keeps them from dying at different times.
        particles->rateOverTime = 0;
        particles->bursts = {{0, 40}};
        particles->looping = false;
        particles->material = Material::Create(ShaderKind::Particles);
    }

    // Needs BuildArena first, since trail is null until then. The path runs in x from -3.5 to 2.3,
    // not 2.5, because t stops at 29/30 for 30 frames, while z swings through almost one full sine
    // wave. A frame runs after each move so that the trail can record the position.
    void DriveSkier(int frames) {
        for (int i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            trail->transform().SetPosition({-3.5f + 6 * t, 0.0f, -3.0f + 1.5f * std::sin(t * 6.0f)});
            app.Frames(1);
        }
    }

    testing_support::HeadlessApp app;
    // Non-owning pointers into the app's scene, null until BuildArena sets them.
    Camera* camera = nullptr;
    GameObject* snowball = nullptr;
    TrailRenderer* trail = nullptr;
    ParticleSystem* particles = nullptr;
};

TEST_F(Screenshot, ArenaFrameIsLitFoggedAndLayered) {
    // Declared first so that it is destroyed last, after the window that opens on it.
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    auto gl = testing_support::MakeHiddenGlWindow(360, 640);
    ASSERT_TRUE(gl.renderer) << gl.error;
    // Taken before the move below, which leaves gl.renderer empty. Graphics then owns the
    // renderer, so this pointer is good only inside the inner block.
    GlRenderer* renderer = gl.renderer.get();
    {
        // The block ends the life of Graphics, and the renderer with it, before the rest of gl and
        // the display go.
        Graphics graphics(std::move(gl.renderer));
        graphics.AttachTo(app.app());
        BuildArena();
        DriveSkier(30);
        // Added after the drive, right before the frame that is captured. The rectangles cover x
        // 20 to 110 and 40 to 130, so pixel (25, 25) lies in the first alone and (60, 50) in both.
        graphics.ui().AddRect({20, 20, 90, 44}, kBadge);
        graphics.ui().AddRect({40, 30, 90, 44}, {1, 1, 1, 0.5f});  // half see-through, over the first
        app.Frames(1);
        EXPECT_GT(graphics.lastFrame().drawCalls, 10);

        auto image = renderer->CaptureFrame();
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, 360);
        ASSERT_EQ(image->height, 640);
        // Saved before the pixel checks, so the picture is there to look at when one of them
        // fails.
        const auto png = NextToTheBinary("render_screenshot.png");
        const auto written = WritePng(png, *image);
        EXPECT_TRUE(written.ok) << written.error;
        // Projected points are used below as pixel positions in the image, so the screen must have
        // the image's width.
        ASSERT_EQ(Screen::width(), 360);

        const auto screen = [&](Vec3 world) { return Vec2(camera->WorldToScreenPoint(world)); };
        // Far sea is all fog; the sky above the horizon is not.
        const Vec2 farSea = screen({0, -2.5f, 120});
        EXPECT_LT(ColorDifference(image->AtScreen(static_cast<int>(farSea.x), static_cast<int>(farSea.y)), kFog), 0.03f);
        // Screen y grows upward, so 630 of 640 is close to the top edge.
        const Color sky = image->AtScreen(180, 630);
        EXPECT_GT(ColorDifference(sky, kFog), 0.1f);

        // The snowball's sunward side is clearly brighter than its far side.
        const Vec3 ball = snowball->transform().position();
        // The two samples differ only in the sign of x, so their difference comes from the side
        // the sun is on. The -0.4 in z moves both toward the camera.
        const Vec2 lit = screen(ball + Vec3(-0.75f, 0.2f, -0.4f));
        const Vec2 shade = screen(ball + Vec3(0.75f, 0.2f, -0.4f));
        const float litLum = Luminance(image->AtScreen(static_cast<int>(lit.x), static_cast<int>(lit.y)));
        const float shadeLum = Luminance(image->AtScreen(static_cast<int>(shade.x), static_cast<int>(shade.y)));
        EXPECT_GT(litLum - shadeLum, 0.15f) << litLum << " vs " << shadeLum;

        // The trail shows where it was laid, and the sparks where they fly.
        ASSERT_GT(trail->positionCount(), 10);
        // The middle point keeps clear of both ends of the trail; the count asserted above makes
        // the index valid.
        const Vec2 track = screen(trail->GetPosition(trail->positionCount() / 2));
        EXPECT_GT(CountNear(*image, track, 3, kTrail, 0.12f), 5);
        // Spark speeds vary within a range, so the check searches a wide area of 40 and counts
        // matching pixels instead of trusting one position.
        const Vec2 sparks = screen(particles->transform().position() + Vec3(0, 1.5f, 0));
        EXPECT_GT(CountNear(*image, sparks, 40, kSpark, 0.15f), 30);

        // The 2D layer is drawn over the 3D frame, blended in order.
        EXPECT_LT(ColorDifference(image->AtScreen(25, 25), kBadge), 0.02f);
        // Half white over the opaque badge gives (0.925, 0.55, 0.625). Drawn in the other order,
        // the badge would hide the white and leave plain kBadge.
        const Color mixed = (kBadge + Color(1, 1, 1, 1)) * 0.5f;
        EXPECT_LT(ColorDifference(image->AtScreen(60, 50), mixed), 0.03f);
    }
}

// The phones' and browsers' renderer (OpenGL ES 3.0, here through EGL on Mesa) draws the same
// frame as the desktop's OpenGL 3.3: the scene is stepped once, then drawn by each in turn.
TEST_F(Screenshot, TheGlesFrameMatchesTheDesktopFrame) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    BuildArena();
    DriveSkier(30);
    std::optional<PixelImage> frames[2];
    for (bool gles : {false, true}) {
        auto gl = testing_support::MakeHiddenGlWindow(360, 640, gles);
        ASSERT_TRUE(gl.renderer) << gl.error;
        GlRenderer* renderer = gl.renderer.get();
        Graphics graphics(std::move(gl.renderer));
        graphics.ui().AddRect({20, 20, 90, 44}, kBadge);
        graphics.ui().AddRect({40, 30, 90, 44}, {1, 1, 1, 0.5f});
        graphics.RenderFrameNow();
        frames[gles] = renderer->CaptureFrame();
        ASSERT_TRUE(frames[gles]);
    }
    EXPECT_TRUE(WritePng(NextToTheBinary("render_screenshot_gles.png"), *frames[1]).ok);
    const auto difference = testing_support::CompareFrames(*frames[0], *frames[1], 3.0f / 255);
    EXPECT_LT(difference.shareBeyond, 0.002) << "largest difference " << difference.largest;
}

// Pixels along the frame's edges drawn as a blend of the two sides (what multisampling makes):
// where the colours left and right of a pixel differ clearly and the pixel matches neither.
int BlendedEdgePixels(const PixelImage& image) {
    int blended = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 1; x + 1 < image.width; ++x) {
            const Color l = image.AtScreen(x - 1, y), c = image.AtScreen(x, y), r = image.AtScreen(x + 1, y);
            if (ColorDifference(l, r) > 0.2f && ColorDifference(c, l) > 0.05f && ColorDifference(c, r) > 0.05f) ++blended;
        }
    return blended;
}

// Less detail draws the same picture with fewer samples, or at fewer pixels scaled up to the
// window: the same scene drawn three ways.
TEST_F(Screenshot, LessDetailDrawsFewerSamplesOrFewerPixels) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    auto gl = testing_support::MakeHiddenGlWindow(360, 640);
    ASSERT_TRUE(gl.renderer) << gl.error;
    GlRenderer* renderer = gl.renderer.get();
    Graphics graphics(std::move(gl.renderer));
    BuildArena();
    DriveSkier(30);
    const auto draw = [&](RenderDetail detail, const char* png) {
        graphics.renderer().SetDetail(detail);
        graphics.ui().AddRect({20, 20, 90, 44}, kBadge);
        graphics.RenderFrameNow();
        auto image = renderer->CaptureFrame();
        EXPECT_TRUE(image && WritePng(NextToTheBinary(png), *image).ok);
        return image.value_or(PixelImage{});
    };
    const PixelImage smooth = draw({.msaaSamples = 4}, "render_detail_high.png");
    const PixelImage jagged = draw({.msaaSamples = 0}, "render_detail_no_msaa.png");
    const PixelImage small = draw({.msaaSamples = 4, .maxPixels = 360 * 640 / 4}, "render_detail_quarter.png");

    ASSERT_EQ(smooth.width, 360);
    ASSERT_EQ(jagged.width, 360);
    const int blendedSmooth = BlendedEdgePixels(smooth), blendedJagged = BlendedEdgePixels(jagged);
    EXPECT_GT(blendedSmooth, 4 * blendedJagged + 50) << blendedSmooth << " blended edge pixels with four samples, "
                                                      << blendedJagged << " without";
    // A quarter of the pixels: half the width and height, the same view (the badge in its corner,
    // the sea where it was) and most pixels near the full frame's.
    ASSERT_EQ(small.width, 180);
    ASSERT_EQ(small.height, 320);
    EXPECT_LT(ColorDifference(small.AtScreen(15, 15), kBadge), 0.02f);
    int alike = 0;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x) alike += ColorDifference(small.AtScreen(x, y), smooth.AtScreen(2 * x, 2 * y)) < 0.08f;
    EXPECT_GT(alike, small.width * small.height * 9 / 10);
}

}  // namespace
