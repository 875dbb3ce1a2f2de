/*
 * Sets up the advert test scene, feeds it a configuration from the loopback server and takes it
 * all down again. The constructor only prepares the surroundings, the data folder and the
 * recording analytics, so that both are in place before a scene exists. Start then makes the scene
 * in app_, and RunUntil may be called only after it, since it steps that app. The recorder writes
 * into the log that analytics_ shares with it, and EventNames reads the names back from there.
 */
#include "tests/ads/AdsFixture.h"

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/Loom.h"
#include "analytics/TalkingDataManager.h"
#include "config/ConfigManager.h"
#include "content/AdWiring.h"
#include "device/GamePlugin.h"
#include "engine/bridge/Device.h"
#include "engine/net/Http.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/StepUntil.h"

namespace ads_test {

AdsFixture::AdsFixture() {
    engine::Log::SetQuiet(true);
    dir_.UseAsDataDirectory();
    engine::bridge::Device::Install(std::make_unique<RecordingAnalytics>(analytics_));
}

// The advert manager is reached through its static instance and not through app_, so it is reset
// by hand, and while the scene still exists.
AdsFixture::~AdsFixture() {
    AdManager::Instance().Reset();
    app_.reset();
    Loom::ResetForNewScene();
    engine::bridge::Device::Reset();
}

std::string AdsFixture::DefaultAdConfigs() {
    return R"([{"adID":"baidu","enableInterstitial":true,"enableReward":true,"enableBanner":true,)"
           R"("rewardID":"101","interstitialID":"102","bannerID":"103"}])";
}

// `extra` lands inside the variant directly after the adConfigs array, so text that isn't empty
// must begin with a comma, as in ,"key":1.
std::string AdsFixture::AdsOnDocument(const std::string& extra, const std::string& adConfigs) {
    return R"({"configs":[{"adOn":true,"userLabel":"T","adConfigs":)" + adConfigs + extra + "}]}";
}

void AdsFixture::Start(const std::optional<std::string>& document) {
    app_.emplace();
    engine::Http::AttachTo(app_->app());
    Loom::ResetForNewScene();
    Loom::Current();
    engine::Scene& scene = app_->scene();
    scene.CreateGameObject("TalkingDataManager").AddComponent<TalkingDataManager>();
    scene.CreateGameObject("AdController").AddComponent<AdController>();
    if (document) server_.SetDefault(testing_support::ScriptedResponse::Ok(*document));
    config_ = &scene.CreateGameObject("ConfigManager").AddComponent<ConfigManager>();
    // Without a document nothing answers: the game plays without a configuration.
    config_->configUrlTemplate = document ? server_.Url("/config.json") : testing_support::LoopbackHttpServer::RefusedUrl("/none");
    config_->downloadOptions.totalTimeoutSeconds = 0.5;
    config_->pluginObject().Get()->AddComponent<GamePlugin>();
    content::WireScreenAnalytics(screenAnalytics_);
    app_->Frames(1);
    if (document) {
        // A failed ASSERT returns from Start only; a test that must not go on without a
        // configuration has to check HasFatalFailure itself.
        ASSERT_TRUE(RunUntil([this] { return config_->configLoaded(); }));
    }
}

bool AdsFixture::RunUntil(const std::function<bool()>& done) { return testing_support::StepUntil(app_->app(), done, 30); }

std::vector<std::string> AdsFixture::EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : analytics_->events) names.push_back(e.name);
    return names;
}

}  // namespace ads_test
