// The skin figures and the rank icons as a player sees them, drawn by the GL backend under Xvfb:
// every catalogue skin side by side (the picture is saved beside the test binary as
// skin_gallery.png, the icons as rank_icons.png), each figure's cell clearly unlike every other.
#include <gtest/gtest.h>

#include "arena/Model.h"
#include "content/data/RankIconArt.h"
#include "content/data/SkinFigures.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "progression/SkinCatalogue.h"
#include "tests/progression/ProgressionFixture.h"
#include "tests/support/GlCapture.h"
#include "tests/support/XvfbDisplay.h"

namespace progression_test {
namespace {

// Renders skins and rank icons in a hidden window on a virtual display, captures the frame and
// checks its pixels. The two Gallery tests each build a GlScene, lay their subjects out in a grid,
// step the engine and only then capture; the picture is written before the checks on its contents,
// so it is there to look at when they fail. The rank icon art test needs no display and examines
// the generated texels directly. Grid layout, camera distance and pixel cells are worked out from
// the same column and row counts and must be changed together.
constexpr int kColumns = 6;
// World distance between neighbouring columns; rows are 1.25 times as far apart, which is 2.75.
constexpr float kSpacing = 2.2f;

// The display is declared before the engine so that it is destroyed after it, as the engine's
// window lives on that display. When the display fails to start, engine stays null, so tests
// assert display.ok() first and then the engine.
struct GlScene {
    XvfbDisplay display;
    std::unique_ptr<engine::Engine> engine;

    explicit GlScene(int width, int height) {
        if (!display.ok()) return;
        engine::EngineOptions options = testing_support::HiddenWindowEngineOptions();
        options.width = width;
        options.height = height;
        engine = engine::Engine::Create(options).engine;
    }
};

class Gallery : public ProgressionTest {};

// The mean colour difference of two equal cells of an image.
float CellDifference(const engine::PixelImage& image, int ax, int ay, int bx, int by, int w, int h) {
    // Every second pixel is sampled in both directions. The divisor equals the number of samples
    // when w and h are even: a cell of 150 by 190 gives 75 * 95 = 7125.
    float sum = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            sum += testing_support::ColorDifference(image.AtScreen(ax + x, ay + y), image.AtScreen(bx + x, by + y));
    return sum / static_cast<float>((w / 2) * (h / 2));
}

TEST_F(Gallery, EverySkinFigureIsTellableFromEveryOther) {
    engine::Log::SetQuiet(true);
    User::SkinGroup* group = User::SkinCatalogue::Instance().GetSkinGroup("Character");
    ASSERT_NE(group, nullptr);
    const int count = static_cast<int>(group->Skins.size());
    // Rounds up so that a part-filled last row still gets its space: 13 skins would need (13 + 5)
    // / 6 = 3 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    GlScene gl(kColumns * 150, rows * 190);
    ASSERT_TRUE(gl.display.ok()) << gl.display.error();
    ASSERT_TRUE(gl.engine);
    engine::Scene& scene = gl.engine->scene();

    engine::GameObject& cam = scene.CreateGameObject("Camera");
    engine::Camera& camera = cam.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = {0.55f, 0.7f, 0.85f, 1};
    camera.fieldOfView = 30;
    const float width = (kColumns - 1) * kSpacing, height = (rows - 1) * kSpacing * 1.25f;
    // Far enough that the grid (one spacing around each figure) just fills the view.
    const float aspect = static_cast<float>(kColumns * 150) / static_cast<float>(rows * 190);
    // The height the view must cover: the grid's own height, or its width turned into a height
    // through the aspect, whichever is larger. With three rows that is the larger of 8.25 and 13.2
    // / 1.58 = 8.36.
    const float span = std::max(height + kSpacing * 1.25f, (width + kSpacing) / aspect);
    // Half of the 30 degree field of view is 15 degrees, so at this distance the view is exactly
    // span high.
    cam.transform().SetPosition({width / 2, height / 2 + 0.7f, span / (2 * std::tan(15 * engine::kDeg2Rad))});
    // The camera stands at positive z and is turned round to face the figures at z = 0, which puts
    // larger x on the left of the picture.
    cam.transform().SetEulerAngles({0, 180, 0});
    scene.CreateGameObject("Sun").AddComponent<engine::Light>().transform().SetEulerAngles({30, 160, 0});

    const auto figures = content::FigureLooks::Load();
    for (int i = 0; i < count; ++i) {
        const User::Skin& skin = group->Skins[static_cast<std::size_t>(i)];
        Model& figure = content::MakeSkinFigure(scene, nullptr, skin.Obj->SkinTemplate, figures);
        const int col = i % kColumns, row = i / kColumns;
        // Columns are counted down from the largest x to make up for the turned camera, so figure
        // 0 appears at the top left, where cellX and cellY expect it.
        figure.transform().SetPosition({width - col * kSpacing, height - row * kSpacing * 1.25f, 0});
        figure.transform().SetEulerAngles({0, 20, 0});
    }
    gl.engine->StepFrames(2);
    auto image = gl.engine->graphics().renderer().CaptureFrame();
    ASSERT_TRUE(image);
    EXPECT_TRUE(engine::WritePng(testing_support::NextToTheBinary("skin_gallery.png"), *image).ok);

    // Cells in screen pixels (y up): the grid fills the picture evenly.
    const int cw = image->width / kColumns, ch = image->height / rows;
    auto cellX = [&](int i) { return (i % kColumns) * cw; };
    // Gives the lower edge of the cell, since y runs upwards while rows are numbered from the top:
    // in a picture 570 high with three rows, row 0 starts at 380 and row 2 at 0.
    auto cellY = [&](int i) { return image->height - (i / kColumns + 1) * ch; };
    float closest = 1;
    std::string pair;
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b) {
            const float d = CellDifference(*image, cellX(a), cellY(a), cellX(b), cellY(b), cw, ch);
            // Keeping just the smallest difference lets one check cover all pairs and name the
            // worst.
            if (d < closest) {
                closest = d;
                pair = group->Skins[static_cast<std::size_t>(a)].Name + " / " + group->Skins[static_cast<std::size_t>(b)].Name;
            }
        }
    // The limit is low because the mean also takes in the background, which is alike in both cells
    // and pulls the difference down.
    EXPECT_GT(closest, 0.03f) << "the closest pair: " << pair;
}

TEST(RankIconArtTest, TiersDifferInEmblemAndColourAndGradesInPips) {
    // Starts at byte 3 and steps by 4 to read only the alpha of each RGBA texel.
    auto opaque = [](const engine::SpriteTexels& t) {
        std::vector<bool> mask;
        for (std::size_t i = 3; i < t.rgba.size(); i += 4) mask.push_back(t.rgba[i] > 128);
        return mask;
    };
    // Overlap as the share of texels set in both masks among those set in either: 60 common out of
    // 100 gives 0.6. Both masks must have the same size, and at least one texel must be set.
    auto shared = [](const std::vector<bool>& a, const std::vector<bool>& b) {
        std::size_t both = 0, either = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            both += a[i] && b[i];
            either += a[i] || b[i];
        }
        return static_cast<float>(both) / static_cast<float>(either);
    };
    // Emblems: the grade-1 icon of every tier against every other (outline overlap).
    for (int a = 0; a < 9; ++a)
        for (int b = a + 1; b < 9; ++b)
            EXPECT_LT(shared(opaque(content::RankIconTexels(a * 5)), opaque(content::RankIconTexels(b * 5))), 0.85f)
                << "tiers " << a << " and " << b;
    // Grades: the pips along the bottom row of the icon, counted as runs of white.
    for (int rank = 0; rank < 45; ++rank) {
        const engine::SpriteTexels t = content::RankIconTexels(rank);
        // Turns a height of 0.78 on a scale from -1 to 1 into a texel row, 89 percent of the way
        // down the icon.
        const int y = static_cast<int>(std::lround((1 + 0.78f) / 2 * content::kRankIconSize));
        int runs = 0;
        bool inside = false;
        for (int x = 0; x < t.width; ++x) {
            const std::size_t at = static_cast<std::size_t>((y * t.width + x) * 4);
            const bool white = t.rgba[at] > 230 && t.rgba[at + 1] > 230 && t.rgba[at + 2] > 230 && t.rgba[at + 3] > 200;
            // A run is counted at its first white texel only, so inside has to be updated after
            // this line. The expected number follows the grade: rank 7 is 7 % 5 + 1 = 3 pips.
            runs += white && !inside;
            inside = white;
        }
        EXPECT_EQ(runs, rank % 5 + 1) << "rank " << rank;
    }
    // A rank past the end gets the art of the top rank.
    EXPECT_EQ(content::RankIconTexels(99).rgba, content::RankIconTexels(44).rgba);
}

TEST_F(Gallery, TheRankIconsAsTheyDraw) {
    engine::Log::SetQuiet(true);
    GlScene gl(5 * 110, 9 * 110);
    ASSERT_TRUE(gl.display.ok()) << gl.display.error();
    ASSERT_TRUE(gl.engine);
    engine::Scene& scene = gl.engine->scene();
    scene.CreateGameObject("Camera").AddComponent<engine::Camera>().clearFlags = engine::CameraClearFlags::SolidColor;
    engine::Canvas& canvas = engine::UiFactory::CreateCanvas(scene, "Icons");
    // Equal to the window size, so one canvas unit is one pixel and the pixel check below can use
    // the layout's numbers.
    canvas.referenceResolution = {5 * 110, 9 * 110};
    for (int rank = 0; rank < content::kRankIconCount; ++rank) {
        engine::Image& image = engine::UiFactory::CreateImage(scene, "Icon", canvas.transform(), {96, 96});
        image.sprite = content::MakeRankIcon(rank);
        image.rectTransform()->SetAnchors({0, 1}, {0, 1});
        // Offsets from the canvas's top left corner, with grades across and tiers down: rank 7 is
        // in column 2 of row 1, at 275 and -165.
        image.rectTransform()->SetAnchoredPosition({55.0f + (rank % 5) * 110, -55.0f - (rank / 5) * 110});
    }
    gl.engine->StepFrames(2);
    auto shot = gl.engine->graphics().renderer().CaptureFrame();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(engine::WritePng(testing_support::NextToTheBinary("rank_icons.png"), *shot).ok);
    // The top-left icon (bronze) is drawn in its colour at its centre.
    const engine::Color centre = shot->AtScreen(55, shot->height - 45);
    // Bronze has clearly more red than blue, so a missing icon on a neutral or bluish background
    // would fail here.
    EXPECT_GT(centre.r, centre.b + 0.2f) << centre.r << " " << centre.g << " " << centre.b;
}

}  // namespace
}  // namespace progression_test
