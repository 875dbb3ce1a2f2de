// The desktop device side as a player sees it, drawn by the GL backend under Xvfb over the game
// scene: the stand-in network's reward video (countdown, close button) and the rating popup. Each
// is pressed through the real pointer path; the PNGs are saved beside the test binary.
#include <gtest/gtest.h>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/Loom.h"
#include "config/ConfigManager.h"
#include "content/GameScene.h"
#include "device/RatingPopup.h"
#include "engine/bridge/Device.h"
#include "engine/bridge/StandInAdNetwork.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixelImage.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "flow/StateManager.h"
#include "screens/RatingPrompt.h"
#include "screens/ScreenServices.h"
#include "tests/support/GlCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PointerScript.h"
#include "tests/support/StepUntil.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbDisplay.h"

using namespace engine;

namespace {

class DeviceScreenshot : public testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp skips the test body but TearDown still runs, so TearDown must
        // cope with an engine that was never made.
        ASSERT_TRUE(display_.ok()) << display_.error();
        Log::SetQuiet(true);
        dir_.UseAsDataDirectory();
        bridge::StandInAdSettings s;
        // Loading is short to keep the wait in SetUp small; the video is long enough to be
        // captured before it runs out.
        s.loadSeconds = 0.05;
        s.videoSeconds = 3;
        auto network = std::make_unique<bridge::StandInAdNetwork>(s);
        // The raw pointer is taken before the move hands ownership to Device. It is valid until
        // Device::Reset in TearDown, and the same goes for `rating_`.
        network_ = network.get();
        bridge::Device::Install(std::move(network));
        auto rating = std::make_unique<RatingPopup>();
        rating_ = rating.get();
        bridge::Device::Install(std::move(rating));
        // The reply must be in place before the scene is built, as the scene is given this
        // server's address for its configuration.
        server_.SetDefault(testing_support::ScriptedResponse::Ok(
            R"({"configs":[{"adOn":true,"adConfigs":[{"adID":"baidu","enableReward":true,"enableInterstitial":true,)"
            R"("enableBanner":true,"rewardID":"1","interstitialID":"2","bannerID":"3"}]}]})"));
        Loom::ResetForNewScene();

        EngineOptions options = testing_support::HiddenWindowEngineOptions();
        options.vsync = true;  // paced by the display, the stand-in video counts down in real time
        auto made = Engine::Create(options);
        ASSERT_TRUE(made.engine) << made.error;
        engine_ = std::move(made.engine);
        content::SceneOptions scene;
        scene.configUrl = server_.Url("/config.json");
        screens_ = &content::BuildGameScene(engine_->scene(), scene).screens;
        // The configuration has to arrive and an ad has to load first; without this wait a test
        // could ask for a video that isn't ready.
        ASSERT_TRUE(RunUntil([] { return AdManager::Instance().canShowRewardAd(); }));
    }
    // The ad manager, Loom and Device are reached through globals that outlast a test, so each is
    // reset. The installed device parts go after the engine, which may use them until it is gone.
    void TearDown() override {
        AdManager::Instance().Reset();
        engine_.reset();
        Loom::ResetForNewScene();
        bridge::Device::Reset();
    }

    bool RunUntil(const std::function<bool()>& done) { return testing_support::StepUntil(engine_->app(), done, 30); }  // generous: GL frames in software are slow on a busy machine
    // The centre of a named UI element, in window pixels.
    Vec2 CentreOf(const char* name) {
        // A missing element fails the test by name and yields a default point instead of
        // dereferencing null.
        GameObject* g = engine_->scene().Find(name);
        EXPECT_NE(g, nullptr) << name;
        if (!g) return {};
        const auto corners = g->GetComponent<RectTransform>()->WorldCorners();
        // Corners 0 and 2 are diagonally opposite, so their mean is the centre even if the element
        // is turned.
        return (corners[0] + corners[2]) * 0.5f;
    }
    // Returns an empty result when no frame could be read, which callers must check. A PNG that
    // can't be written is recorded as a failure but still leaves the image for the pixel checks.
    std::optional<PixelImage> Capture(const char* file) {
        auto image = engine_->graphics().renderer().CaptureFrame();
        if (image) {
            EXPECT_TRUE(WritePng(testing_support::NextToTheBinary(file), *image).ok);
        }
        return image;
    }

    // Members are destroyed in reverse order, so the display, declared first, outlasts the server
    // and the engine that draws on it.
    XvfbDisplay display_;
    testing_support::TempDir dir_;
    testing_support::LoopbackHttpServer server_;
    std::unique_ptr<Engine> engine_;
    bridge::StandInAdNetwork* network_ = nullptr;
    RatingPopup* rating_ = nullptr;
    const screens::ScreenServices* screens_ = nullptr;
};

TEST_F(DeviceScreenshot, TheStandInVideoCoversTheScreenCountsDownAndClosesByItsButton) {
    int granted = 0;
    // Only the reward callback counts; the second one is left empty.
    AdController::Instance()->ShowRewardWhenDoubleExp([&] { ++granted; }, [] {});
    engine_->StepFrames(30);
    auto image = Capture("standin_video.png");
    ASSERT_TRUE(image);
    const Vec2 size = engine_->graphics().renderer().size();
    // The orange card in the middle, the dark backdrop over the rest of the screen.
    const Color orange{0.95f, 0.55f, 0.15f, 1}, dark{0.05f, 0.06f, 0.12f, 1};
    EXPECT_GT(testing_support::CountNear(*image, {image->width * 0.5f, image->height * 0.62f}, 20, orange, 0.08f), 300);
    // The corner is a fifth of each side, or 4% of the image, and the bound is 2%. More than half
    // of it must be dark: at 500 by 1000, over 10000 of 20000 pixels.
    EXPECT_GT(testing_support::CountInRect(*image, {0, 0, image->width * 0.2f, image->height * 0.2f}, dark, 0.08f),
              image->width * image->height / 50);
    const Vec2 close = CentreOf("Close");
    EXPECT_GT(close.x, size.x * 0.6f);
    EXPECT_GT(close.y, size.y * 0.8f);

    // Waiting out the countdown separates two events: the video's end alone must grant nothing,
    // and only the tap that follows may.
    ASSERT_TRUE(RunUntil([&] { return network_->videoSecondsLeft() <= 0; }));
    EXPECT_EQ(granted, 0) << "nothing before the video is closed";
    testing_support::PointerScript(engine_->app()).Tap(close);
    ASSERT_TRUE(RunUntil([&] { return granted == 1; }));
    EXPECT_EQ(network_->card(), bridge::StandInAdNetwork::Card::None);
}

TEST_F(DeviceScreenshot, TheRatingPopupAsksAndItsAnswerComesBack) {
    bool needCommentFlag = false;
    ASSERT_TRUE(RatingPrompt(screens_->config, screens_->analytics).OnResultContinue(1, needCommentFlag));
    engine_->StepFrames(5);
    ASSERT_TRUE(rating_->open());
    auto image = Capture("rating_popup.png");
    ASSERT_TRUE(image);
    // Taken from the popup itself, so a new panel colour needs no change here.
    const Color panel = RatingPopup::PanelColor;
    EXPECT_GT(testing_support::CountNear(*image, {image->width * 0.5f, image->height * 0.5f}, 30, panel, 0.05f), 100);
    testing_support::PointerScript(engine_->app()).Tap(CentreOf("later"));
    engine_->StepFrames(2);
    EXPECT_FALSE(rating_->open());
    // The default of 0 stands for a flag that was never stored, so reading 1 shows that even the
    // "later" answer is saved.
    EXPECT_EQ(engine::Prefs::GetInt(ConfigManager::Keys::commented, 0), 1);
}

}  // namespace
