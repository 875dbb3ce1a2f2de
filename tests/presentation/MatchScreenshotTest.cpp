// A match in progress, drawn by the GL backend under Xvfb: the whole scene with the autoplay player,
// captured a few seconds into play and checked at pixels only a real match frame has. The PNG is
// saved beside the test binary.
#include <gtest/gtest.h>

#include <filesystem>

#include "arena/BallHolderController.h"
#include "content/scene/GameScene.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixelImage.h"
#include "flow/StateManager.h"
#include "tests/support/GlCapture.h"
#include "tests/support/XvfbDisplay.h"

using namespace engine;

namespace {
bool IsSnow(Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.75f && std::abs(c.r - c.b) < 0.2f; }
bool IsWater(Color c) { return c.b > c.r + 0.15f; }
}  // namespace

TEST(MatchScreenshot, PlayShowsTheFieldThePlayerAndTheSea) {
    XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    Log::SetQuiet(true);
    EngineOptions options = testing_support::HiddenWindowEngineOptions();
    options.seed = 11;
    auto made = Engine::Create(options);
    ASSERT_TRUE(made.engine) << made.error;
    Engine& e = *made.engine;
    content::SceneOptions scene;
    scene.autoplay = true;
    BallHolderController& player = content::BuildGameScene(e.scene(), scene).player;

    for (int i = 0; i < 60 * 30 && StateManager::current != &StateManager::Game; ++i) e.StepFrames(1);
    ASSERT_TRUE(StateManager::current == &StateManager::Game);
    e.StepSeconds(2.5);
    ASSERT_FALSE(player.isDead()) << "the autoplay player fell before the picture";

    auto image = e.graphics().renderer().CaptureFrame();
    ASSERT_TRUE(image);
    const auto path = testing_support::NextToTheBinary("match_screenshot.png");
    EXPECT_TRUE(WritePng(path, *image).ok);

    int snow = 0, water = 0;
    for (int y = 0; y < image->height; y += 4)
        for (int x = 0; x < image->width; x += 4) {
            const Color c = image->AtScreen(x, y);
            snow += IsSnow(c);
            water += IsWater(c);
        }
    const int samples = (image->width / 4) * (image->height / 4);
    EXPECT_GT(snow, samples / 10) << "the field fills a good part of the view";
    EXPECT_GT(water, samples / 50) << "the sea shows around it";

    // The player's figure stands out from the snow where the camera says it is.
    const Vec3 at = Camera::main()->WorldToScreenPoint(player.transform().position() + Vec3(0, 0.8f, 0));
    ASSERT_GT(at.z, 0);
    const float sx = at.x * static_cast<float>(image->width) / e.graphics().renderer().size().x;
    const float sy = at.y * static_cast<float>(image->height) / e.graphics().renderer().size().y;
    int figure = 0;
    for (int dy = -30; dy <= 30; dy += 2)
        for (int dx = -30; dx <= 30; dx += 2) {
            const int x = static_cast<int>(sx) + dx, y = static_cast<int>(sy) + dy;
            if (x >= 0 && y >= 0 && x < image->width && y < image->height && !IsSnow(image->AtScreen(x, y))) ++figure;
        }
    EXPECT_GT(figure, 40) << "at (" << sx << ", " << sy << ")";
}
