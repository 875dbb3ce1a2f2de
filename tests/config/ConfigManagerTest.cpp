/*
 * Runs ConfigManager in a headless app against a scripted loopback server and checks which
 * configuration it ends up with, what it logs and which events it raises. A test scripts the
 * server and seeds the random draw or the preferences first, then creates the component and steps
 * frames, because the download starts from the frame loop and not from creation. The data
 * directory outlives a restart of the app, so a second run sees the label and the kept document of
 * the first. The tests watch progress through captured log lines: "config url:" marks an attempt
 * and "retrying" a failed one.
 */
#include "config/ConfigManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/StepUntil.h"

namespace {

using testing_support::ScriptedResponse;

std::string Document(const std::string& variants) { return R"({"configs":[)" + variants + "]}"; }
// The weights 30 and 70 share out a percent draw: below 30 picks A, the rest picks B. A leaves
// showComment out and B leaves adOn out, so both variants also exercise the defaults.
const std::string kTwoVariants = Document(
    R"({"userLabel":"A","labelRatio":30,"adOn":true,"debugOn":true,"commentOrder":3},)"
    R"({"userLabel":"B","labelRatio":70,"showComment":false,"tournamentOn":true})");

// The first seed whose next percent draw satisfies `wanted`.
std::uint64_t SeedDrawing(bool (*wanted)(int)) {
    // There is no upper limit, so a predicate that no draw can satisfy would hang the test. The
    // predicate is a plain function pointer and accepts only lambdas without captures.
    for (std::uint64_t seed = 1;; ++seed) {
        engine::Random::Seed(seed);
        // This probe uses up the draw it looks at, so callers must seed again with the returned
        // value to get the same draw inside ConfigManager.
        if (wanted(engine::Random::Range(0, 100))) return seed;
    }
}

class ConfigManagerTest : public testing::Test {
protected:
    // The data directory is set before Restart so that the app comes up over this test's own
    // files.
    ConfigManagerTest() {
        // The process id keeps test processes running side by side apart, and the counter
        // separates tests within one process. A directory left by an earlier process with the same
        // id is removed first.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("config-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(dataDir_);
        engine::DataDirectory::Set(dataDir_);
        engine::Log::SetQuiet(true);
        Restart();
        // {0} takes the version and {1} the time stamp. Tests that want another address change
        // configUrl_ before they call Create.
        configUrl_ = server_.Url("/config.json?v={0}&t={1}");
    }
    ~ConfigManagerTest() override {
        engine::DataDirectory::Set("");
        std::filesystem::remove_all(dataDir_);
    }

    // A fresh app and scene over the same data directory: the next run of the game.
    void Restart() {
        // The old scene goes with the old app, so a ConfigManager reference from before a restart
        // must not be used after it. Http has to be attached again because the new app knows
        // nothing of the earlier attachment.
        app_.reset();
        app_.emplace();
        engine::Http::AttachTo(app_->app());
    }

    // Settings made on the returned component still count, since nothing is requested until frames
    // are stepped. The half-second limit lets a silent server fail quickly instead of using up the
    // time allowed by RunUntil.
    ConfigManager& Create() {
        auto& c = app_->scene().CreateGameObject("ConfigManager").AddComponent<ConfigManager>();
        c.downloadOptions.totalTimeoutSeconds = 0.5;
        c.configUrlTemplate = configUrl_;
        return c;
    }

    // Steps frames, letting real time pass for the loopback server, until `done` (a generous budget
    // of real and game time: the retries wait on game time, the server on real time).
    bool RunUntil(const std::function<bool()>& done) { return testing_support::StepUntil(app_->app(), done, 30); }

    // Optional so that Restart can replace the app while the server, the log capture and the
    // directory stay. Log counts therefore run on across restarts within one test.
    std::optional<testing_support::HeadlessApp> app_;
    testing_support::LoopbackHttpServer server_;
    engine::LogCapture log_;
    std::filesystem::path dataDir_;
    std::string configUrl_;
    // Shared by all fixtures derived from this one, so their directory names do not collide
    // either.
    static inline int counter_ = 0;
};

// The subscriptions are in place before creation, and all four handlers append to one list, so the
// comparison below checks the order between different events as well as their number.
TEST_F(ConfigManagerTest, SuccessChoosesByWeightStoresLabelAndPublishesInOrder) {
    server_.SetDefault(ScriptedResponse::Ok(kTwoVariants));
    std::vector<std::string> events;
    engine::SubscriptionBag subs;
    subs += ConfigManager::OnShowDebugPanel.Subscribe([&](const std::string& l) { events.push_back("debug " + l); });
    subs += ConfigManager::OnRefreshTournamentButton.Subscribe([&] { events.push_back("tournament"); });
    subs += ConfigManager::OnUpdateUserLabel.Subscribe([&] { events.push_back("label " + ConfigManager::GetUserLabel()); });
    subs += ConfigManager::OnInitAd.Subscribe([&] { events.push_back("ads"); });

    // The seed is fixed last, directly before creation, so that the variant choice gets the draw
    // below 30 that selects A.
    engine::Random::Seed(SeedDrawing([](int r) { return r < 30; }));
    ConfigManager& c = Create();
    // No frame has run yet: there is no configuration, and the getters answer with their defaults,
    // such as 1 for the comment order where variant A will say 3.
    EXPECT_FALSE(c.GetConfig());
    EXPECT_TRUE(c.needShowComment());
    EXPECT_EQ(c.getCommentOrder(), 1);
    ASSERT_TRUE(RunUntil([&] { return c.configLoaded(); }));

    ASSERT_TRUE(c.GetConfig());
    EXPECT_EQ(c.GetConfig()->userLabel, "A");
    EXPECT_TRUE(c.isAdOn());
    EXPECT_EQ(c.getCommentOrder(), 3);
    EXPECT_EQ(c.group().configs.size(), 2u);
    EXPECT_EQ(ConfigManager::GetUserLabel(), "A");
    EXPECT_EQ(events, (std::vector<std::string>{"debug A", "tournament", "label A", "ads"}));
    EXPECT_TRUE(log_.Contains("config url:" + server_.Url("/config.json?v=0.1.0&t=")));
    EXPECT_TRUE(log_.Contains("UserLabel:A"));
    EXPECT_EQ(log_.Count("config: loaded, adverts on"), 1u);
    // The request carried the version and a time stamp of this century.
    ASSERT_EQ(server_.RequestCount(), 1);
    std::string target = server_.Requests()[0];
    EXPECT_EQ(target.rfind("/config.json?v=0.1.0&t=", 0), 0u) << target;
    // The offset of 2 skips "t=" itself. Had the placeholder been left in the address, stoll would
    // throw here.
    EXPECT_GT(std::stoll(target.substr(target.find("t=") + 2)), 1600000000000LL);

    // The label is on disk: a new process would read it back.
    engine::DataDirectory::Set(std::filesystem::temp_directory_path());
    engine::DataDirectory::Set(dataDir_);
    EXPECT_EQ(ConfigManager::GetUserLabel(), "A");

    // One successful download per run.
    app_->Seconds(12);
    // Twelve seconds cover two retry intervals of five seconds, so a download repeated after
    // success would show in the count.
    EXPECT_EQ(server_.RequestCount(), 1);
}

TEST_F(ConfigManagerTest, StoredLabelWinsOverTheDrawAndAStaleOneIsReassigned) {
    server_.SetDefault(ScriptedResponse::Ok(kTwoVariants));
    // This seed's draw alone would pick A.
    const std::uint64_t drawsA = SeedDrawing([](int r) { return r < 30; });
    {
        engine::Prefs::SetString("userLabel", "B");
        engine::Random::Seed(drawsA);
        // B is found by the stored label although the seeded draw says A. Its adOn is absent from
        // the document and stays false.
        ConfigManager& c = Create();
        ASSERT_TRUE(RunUntil([&] { return c.configLoaded(); }));
        EXPECT_EQ(c.GetConfig()->userLabel, "B");
        EXPECT_FALSE(c.isAdOn());
        EXPECT_TRUE(c.GetConfig()->tournamentOn);
    }
    Restart();
    // "Gone" matches neither variant, so the label counts as unassigned: the draw decides for A,
    // and A overwrites the stored value.
    engine::Prefs::SetString("userLabel", "Gone");
    engine::Random::Seed(drawsA);
    ConfigManager& c = Create();
    ASSERT_TRUE(RunUntil([&] { return c.configLoaded(); }));
    EXPECT_EQ(c.GetConfig()->userLabel, "A");
    EXPECT_EQ(ConfigManager::GetUserLabel(), "A");
}

TEST_F(ConfigManagerTest, CommentPromptRules) {
    server_.SetDefault(ScriptedResponse::Ok(kTwoVariants));
    int dialogs = 0;
    engine::Subscription sub = ConfigManager::OnShowRatingDialog.Subscribe([&] { ++dialogs; });
    // The stored label pins variant A. A draw of B would bring showComment false, and the prompt
    // would stay off whatever "commented" says.
    engine::Prefs::SetString("userLabel", "A");
    engine::Prefs::SetInt("commented", 1);
    ConfigManager& c = Create();
    // Without a configuration the prompt is wanted even after it was answered.
    EXPECT_TRUE(c.needShowComment());
    ASSERT_TRUE(RunUntil([&] { return c.configLoaded(); }));
    EXPECT_FALSE(c.needShowComment());
    engine::Prefs::SetInt("commented", 0);
    EXPECT_TRUE(c.needShowComment());
    c.setCommented();
    EXPECT_EQ(engine::Prefs::GetInt("commented"), 1);
    EXPECT_FALSE(c.needShowComment());
    // The answered flag is 1 at this point, yet the call succeeds and raises the dialog once:
    // needShowComment makes that check, showCommentPrompt does not.
    EXPECT_TRUE(c.showCommentPrompt());
    EXPECT_EQ(dialogs, 1);
}

TEST_F(ConfigManagerTest, CreatesThePluginObjectWhenCreated) {
    std::string created;
    // The event is raised during creation, with no frame stepped in this test, so a later
    // subscription would miss it.
    engine::Subscription sub = ConfigManager::OnPluginObjectCreated.Subscribe(
        [&](const engine::WeakRef<engine::GameObject>& g) { created = g->name; });
    ConfigManager& c = Create();
    EXPECT_EQ(created, "__gamePluginObject__");
    EXPECT_EQ(c.pluginObject()->name, "__gamePluginObject__");
}

// One failing first attempt. With `refused` the first request goes to an address that refuses
// connections, so `response` stays queued and answers the retry; that row must therefore carry a
// good document.
struct BadAttempt {
    const char* name;
    ScriptedResponse response;
    bool refused = false;
};

// ConfigManagerTest is already a testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class ConfigRetry : public ConfigManagerTest, public testing::WithParamInterface<BadAttempt> {};

TEST_P(ConfigRetry, KeepsRunningAndRetriesAfterFiveSecondsOfGameTime) {
    const BadAttempt& bad = GetParam();
    // The pushed response answers one request and the default serves those after it, which makes
    // the second attempt succeed.
    server_.Push(bad.response);
    server_.SetDefault(ScriptedResponse::Ok(kTwoVariants));
    if (bad.refused) configUrl_ = testing_support::LoopbackHttpServer::RefusedUrl("/c?{1}");

    ConfigManager& c = Create();
    ASSERT_TRUE(RunUntil([&] { return log_.Contains("retrying"); }));
    const float failedAt = engine::Time::time();
    EXPECT_FALSE(c.configLoaded());
    EXPECT_FALSE(c.GetConfig());
    EXPECT_FALSE(c.isAdOn());
    EXPECT_EQ(ConfigManager::GetUserLabel(), "");
    // The template is read again for the retry, so changing it on the live component is enough to
    // move it to the working server.
    if (bad.refused) c.configUrlTemplate = server_.Url("/config.json");

    // No real time needs to pass: the wait is counted in game time.
    while (log_.Count("config url:") < 2) app_->Frames(1);
    const float retriedAt = engine::Time::time();
    EXPECT_GE(retriedAt - failedAt, 5.0f - 1e-4f);
    // The wait can end up to one frame late, hence the extra 1/60 second; 1e-4 absorbs rounding in
    // the float clock.
    EXPECT_LE(retriedAt - failedAt, 5.0f + 1.0f / 60 + 1e-4f);

    ASSERT_TRUE(RunUntil([&] { return c.configLoaded(); }));
    EXPECT_TRUE(c.GetConfig());
}

// The faults range from transport errors to valid JSON of the wrong shape. NotFound carries a
// usable body to show that the status alone rejects it. The names become part of the test names,
// so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Faults, ConfigRetry,
    testing::Values(BadAttempt{"ErrorStatus", ScriptedResponse::Status(503, "busy")},
                    BadAttempt{"NotFound", ScriptedResponse::Status(404, kTwoVariants)},
                    BadAttempt{"Refused", ScriptedResponse::Ok(kTwoVariants), true},
                    BadAttempt{"Timeout", ScriptedResponse::Silence()},
                    BadAttempt{"ClosedWithoutAnswer", ScriptedResponse::Close()},
                    BadAttempt{"Garbage", ScriptedResponse::Ok("<html>captive portal</html>")},
                    BadAttempt{"NotAnObject", ScriptedResponse::Ok("[1, 2, 3]")},
                    BadAttempt{"EmptyVariants", ScriptedResponse::Ok(R"({"configs":[]})")},
                    BadAttempt{"NoConfigsMember", ScriptedResponse::Ok(R"({"variants":[{"adOn":true}]})")},
                    BadAttempt{"VariantNotAnObject", ScriptedResponse::Ok(R"({"configs":[1]})")},
                    // Under the size cap, far deeper than the library can copy.
                    BadAttempt{"DeeplyNestedInAVariant",
                               ScriptedResponse::Ok(R"({"configs":[{"userLabel":"A","deep":)" + std::string(60000, '[') +
                                                    std::string(60000, ']') + "}]}")}),
    [](const testing::TestParamInfo<BadAttempt>& info) { return std::string(info.param.name); });

// A server that stays away is warned about once; the retries' failures are plain log lines, so the console does not fill with one warning every five seconds.
TEST_F(ConfigManagerTest, TheSameFailureAgainIsWarnedAboutOnce) {
    configUrl_ = testing_support::LoopbackHttpServer::RefusedUrl("/c?{1}");
    Create();
    // Three failures are awaited so that a warning for each would give 3 where 1 is expected.
    ASSERT_TRUE(RunUntil([&] { return log_.Count("config url:") >= 3 && log_.Count("retrying") >= 3; }));
    int warnings = 0;
    for (const engine::LogCapture::Line& line : log_.lines())
        if (line.level == engine::LogLevel::Warning && line.text.find("config download failed") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

// Offline by choice, nothing is attempted (no request, no retry every five seconds); once the
// network is allowed again the download goes ahead.
TEST_F(ConfigManagerTest, OfflineByChoiceAttemptsNothingUntilTheNetworkIsAllowed) {
    server_.SetDefault(ScriptedResponse::Ok(kTwoVariants));
    engine::Http::SetOffline(true);
    ConfigManager& c = Create();
    // Twelve seconds would have allowed a first attempt and two retries.
    for (int second = 0; second < 12; ++second) app_->Seconds(1);
    const int attempts = log_.Count("config url:");
    const int requests = server_.RequestCount();
    // The offline switch is static and outlasts the fixture. No ASSERT may stand between the two
    // SetOffline calls, since an early return would leave later tests offline.
    engine::Http::SetOffline(false);
    EXPECT_EQ(attempts, 0);
    EXPECT_EQ(requests, 0);
    EXPECT_FALSE(c.configLoaded());
    ASSERT_TRUE(RunUntil([&] { return c.configLoaded(); }));
    EXPECT_EQ(server_.RequestCount(), 1);
}

// A wrong type costs that member its value and nothing more: adOn falls back to false and aiRule
// to 1, while tournamentOn from the same variant is still taken.
TEST_F(ConfigManagerTest, WrongMemberTypesAreLoggedAndKeepTheirDefaults) {
    server_.SetDefault(ScriptedResponse::Ok(Document(R"({"userLabel":"A","adOn":"yes","aiRule":2.5,"tournamentOn":true})")));
    ConfigManager& c = Create();
    ASSERT_TRUE(RunUntil([&] { return c.configLoaded(); }));
    EXPECT_FALSE(c.GetConfig()->adOn);
    EXPECT_EQ(c.GetConfig()->aiRule, 1);
    EXPECT_TRUE(c.GetConfig()->tournamentOn);
    EXPECT_TRUE(log_.Contains("configs[0].adOn: expected true or false"));
    EXPECT_TRUE(log_.Contains("configs[0].aiRule: expected a whole number"));
}

// The installed game offline: the shipped document stands in from the first frame, quietly; the
// first server document replaces it and is kept; the next offline start uses the kept one; a kept
// document that is damaged is set aside and the shipped one used again.
class OfflineStart : public ConfigManagerTest {
protected:
    // Setting offlineStart after creation works because it is read once frames run; it must be set
    // before the first one.
    ConfigManager& CreateOffline() {
        ConfigManager& c = Create();
        c.offlineStart = true;
        return c;
    }
    std::filesystem::path Kept() const { return dataDir_ / ConfigManager::KeptDocumentName; }
    // Errors count too, as the comparison takes in every level from Warning up.
    static int Warnings(const engine::LogCapture& log) {
        int n = 0;
        for (const engine::LogCapture::Line& line : log.lines()) n += line.level >= engine::LogLevel::Warning ? 1 : 0;
        return n;
    }
};

TEST_F(OfflineStart, TheShippedDocumentStandsInWithoutAWarningUntilAServerAnswers) {
    configUrl_ = testing_support::LoopbackHttpServer::RefusedUrl("/c?{1}");
    int tournamentRefreshes = 0;
    auto sub = ConfigManager::OnRefreshTournamentButton.Subscribe([&] { ++tournamentRefreshes; });
    ConfigManager& c = CreateOffline();
    app_->Frames(1);
    ASSERT_TRUE(c.GetConfig());
    EXPECT_EQ(c.source(), ConfigManager::Source::Shipped);
    EXPECT_FALSE(c.configLoaded());
    EXPECT_GT(c.GetConfig()->revivalGameCountCondition, 0);
    EXPECT_GT(c.GetConfig()->tutorialsGameCount, 0);
    EXPECT_TRUE(c.GetConfig()->tournamentOn);
    EXPECT_EQ(tournamentRefreshes, 1);
    ASSERT_TRUE(RunUntil([&] { return log_.Count("retrying") >= 2; }));
    EXPECT_EQ(Warnings(log_), 0);
    EXPECT_EQ(ConfigManager::GetUserLabel(), "") << "only a server assigns a label";
    EXPECT_FALSE(std::filesystem::exists(Kept()));
}

TEST_F(OfflineStart, TheServersDocumentIsKeptAndUsedOnTheNextOfflineStart) {
    server_.SetDefault(ScriptedResponse::Ok(kTwoVariants));
    ConfigManager& first = CreateOffline();
    ASSERT_TRUE(RunUntil([&] { return first.configLoaded(); }));
    EXPECT_EQ(first.source(), ConfigManager::Source::Server);
    // Copied because `first` dies in the restart. The draw is not seeded here, so either label may
    // come up and the second run is compared with this one.
    const std::string label = first.GetConfig()->userLabel;
    EXPECT_EQ(engine::AtomicFile::Read(Kept()), kTwoVariants);

    Restart();
    // With the server out of reach, the kept file is the only source for two variants, and the
    // stored label leads to the same one.
    configUrl_ = testing_support::LoopbackHttpServer::RefusedUrl("/c?{1}");
    ConfigManager& next = CreateOffline();
    app_->Frames(1);
    ASSERT_TRUE(next.GetConfig());
    EXPECT_EQ(next.source(), ConfigManager::Source::Kept);
    EXPECT_EQ(next.GetConfig()->userLabel, label);
    EXPECT_EQ(next.group().configs.size(), 2u);
}

TEST_F(OfflineStart, ADamagedKeptDocumentIsSetAsideAndTheShippedOneUsed) {
    const std::string deep = R"({"configs":[{"userLabel":"A","deep":)" + std::string(60000, '[') + std::string(60000, ']') + "}]}";
    std::string flipped = kTwoVariants;
    // Flipping the lowest bit turns the opening brace 0x7B into 0x7A, the letter z, so one changed
    // bit makes the document unreadable.
    flipped[0] ^= 0x01;
    // Damaged means unable to supply a variant, not just unparsable: an empty configs array and a
    // configs object are valid JSON and are set aside as well.
    for (const std::string& damaged : {std::string("{\"configs\": ["), std::string(R"({"configs":[]})"), std::string(),
                                       std::string("\x89\xfe garbage \x01"), flipped, deep,
                                       std::string(R"({"configs":{"userLabel":"A"}})")}) {
        // Cut to 40 characters because the deeply nested case is over 120000 long.
        SCOPED_TRACE(damaged.substr(0, 40));
        Restart();
        std::filesystem::create_directories(dataDir_);
        ASSERT_TRUE(engine::AtomicFile::Write(Kept(), damaged).ok());
        configUrl_ = testing_support::LoopbackHttpServer::RefusedUrl("/c?{1}");
        ConfigManager& c = CreateOffline();
        app_->Frames(1);
        ASSERT_TRUE(c.GetConfig());
        EXPECT_EQ(c.source(), ConfigManager::Source::Shipped);
        EXPECT_FALSE(std::filesystem::exists(Kept()));
        int asides = 0;
        // The damaged bytes must survive under a new name with a ".corrupt-" suffix. Each one
        // found is removed, as the next round would otherwise count it along with its own.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir_))
            if (entry.path().filename().string().starts_with(std::string(ConfigManager::KeptDocumentName) + ".corrupt-")) {
                EXPECT_EQ(engine::AtomicFile::Read(entry.path()), damaged);
                ++asides;
                std::filesystem::remove(entry.path());
            }
        EXPECT_EQ(asides, 1);
    }
}

TEST_F(OfflineStart, ALinkInTheKeptDocumentsPlaceIsNotFollowed) {
    std::filesystem::create_directories(dataDir_);
    // The link's target is a valid document, so following it would give Source::Kept. The checks
    // below also require that the link stays in place and its target is unchanged.
    ASSERT_TRUE(engine::AtomicFile::Write(dataDir_ / "elsewhere.json", kTwoVariants).ok());
    std::filesystem::create_symlink(dataDir_ / "elsewhere.json", Kept());
    configUrl_ = testing_support::LoopbackHttpServer::RefusedUrl("/c?{1}");
    ConfigManager& c = CreateOffline();
    app_->Frames(1);
    ASSERT_TRUE(c.GetConfig());
    EXPECT_EQ(c.source(), ConfigManager::Source::Shipped);
    EXPECT_TRUE(log_.Contains("symbolic link"));
    EXPECT_TRUE(std::filesystem::is_symlink(Kept()));
    EXPECT_EQ(engine::AtomicFile::Read(dataDir_ / "elsewhere.json"), kTwoVariants);
}

TEST(ConfigManagerUrl, FormatsTheTemplate) {
    EXPECT_EQ(ConfigManager::FormatConfigUrl("http://h/c?v={0}&t={1}", "1.2", 42), "http://h/c?v=1.2&t=42");
    EXPECT_EQ(ConfigManager::FormatConfigUrl("http://h/c.json", "1.2", 42), "http://h/c.json");
    // Each occurrence of a placeholder is replaced, and one the template lacks is simply not used.
    EXPECT_EQ(ConfigManager::FormatConfigUrl("http://h/{1}/{1}", "", 7), "http://h/7/7");
}

}  // namespace
