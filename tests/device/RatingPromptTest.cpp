/*
 * Checks when a finish leads to the device's rating dialog and how the dialog's answer comes back
 * as an analytics event. A recorder takes the place of the device's dialog and writes its calls
 * into a list the tests read. Each test calls Start before it asks for a prompt, and the caller's
 * needCommentFlag carries the request from the result screen to the new skin popup.
 */
#include "screens/RatingPrompt.h"

#include <gtest/gtest.h>

#include <thread>

#include "config/ConfigManager.h"
#include "engine/bridge/Device.h"
#include "engine/prefs/Prefs.h"
#include "tests/ads/AdsFixture.h"

namespace {

// The device's rating dialog as a recorder; its answer is reported from a thread of its own.
class RecordingRating final : public engine::bridge::RatingDialog {
public:
    // Keeps a reference to the fixture's list, so that list must outlive the recorder.
    explicit RecordingRating(std::vector<std::string>& calls) : calls_(calls) {}
    void setFirstShowTime(int t) override { calls_.push_back("setFirstShowTime:" + std::to_string(t)); }
    void showRatingDialogUntilPermit() override { calls_.push_back("show"); }
    void SetReportHandler(ReportHandler h) override { handler_ = std::move(h); }
    // Joins before returning, so the handler has finished on the other thread and the test can
    // check at once what it did or left for later.
    void Answer(const std::string& action) {
        std::thread([h = handler_, action] { h(action); }).join();
    }

private:
    std::vector<std::string>& calls_;
    ReportHandler handler_;
};

class Rating : public ads_test::AdsFixture {
protected:
    // Device takes ownership of the recorder, so a plain pointer is kept to let the tests send
    // answers. Installing it in the constructor puts it in place before a test calls Start.
    Rating() {
        auto owned = std::make_unique<RecordingRating>(calls_);
        rating_ = owned.get();
        engine::bridge::Device::Install(std::move(owned));
    }
    // The prompt as the result screen asks it, over this scene's loader; after Start.
    RatingPrompt Prompt() { return RatingPrompt(*config_, screenAnalytics_); }
    std::vector<std::string> calls_;
    RecordingRating* rating_;
};

struct DecisionCase {
    const char* name;
    std::optional<std::string> variant;  // none: no configuration arrived
    int commented;
    int place;
    bool prompts;
};

class RatingDecision : public Rating, public testing::WithParamInterface<DecisionCase> {};

TEST_P(RatingDecision, PromptsOnlyForAGoodEnoughFinish) {
    const DecisionCase& c = GetParam();
    // Stored before Start, so the value is already there when the scene comes up.
    engine::Prefs::SetInt(ConfigManager::Keys::commented, c.commented);
    Start(c.variant ? std::optional<std::string>(R"({"configs":[)" + *c.variant + "]}") : std::nullopt);
    // Drops the events recorded during Start, so that the checks below see just those of the
    // prompt.
    analytics_->events.clear();
    bool needCommentFlag = false;
    EXPECT_EQ(Prompt().OnResultContinue(c.place, needCommentFlag), c.prompts);
    EXPECT_EQ(needCommentFlag, c.prompts);
    if (c.prompts) {
        EXPECT_EQ(calls_, (std::vector<std::string>{"setFirstShowTime:0", "show"}));
        EXPECT_EQ(EventNames(), std::vector<std::string>{"showComment"});
        // Asking marks the player as having commented, whatever the answer; with a configuration
        // present, that mark stops a later prompt, as the AlreadyCommented row shows.
        EXPECT_EQ(engine::Prefs::GetInt(ConfigManager::Keys::commented, 0), 1);
    } else {
        EXPECT_TRUE(calls_.empty());
        EXPECT_TRUE(analytics_->events.empty());
    }
}

// The order is the worst place that still prompts: 3 admits third place and refuses fourth, and
// without the key second place is already refused. With no configuration at all the stored mark is
// not consulted, so a win prompts even when it is 1.
INSTANTIATE_TEST_SUITE_P(
    Rating, RatingDecision,
    testing::Values(DecisionCase{"OrderThreeThirdPlace", R"({"commentOrder":3})", 0, 3, true},
                    DecisionCase{"OrderThreeFourthPlace", R"({"commentOrder":3})", 0, 4, false},
                    DecisionCase{"DefaultOrderWin", R"({})", 0, 1, true},
                    DecisionCase{"DefaultOrderSecond", R"({})", 0, 2, false},
                    DecisionCase{"AlreadyCommented", R"({"commentOrder":9})", 1, 1, false},
                    DecisionCase{"SwitchedOff", R"({"showComment":false})", 0, 1, false},
                    DecisionCase{"NoConfigurationWinEvenWhenCommented", std::nullopt, 1, 1, true},
                    DecisionCase{"NoConfigurationSecond", std::nullopt, 0, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rating, TheNewSkinPopupAsksOnceMoreAfterTheResultScreenAsked) {
    Start(std::nullopt);
    // The flag passes through every call below: false, so the popup stays silent; set by the
    // result screen; used up by the popup's one prompt; false again, so the last call adds nothing
    // to the two recorded calls.
    bool needCommentFlag = false;
    Prompt().OnNewSkinQueueEmpty(needCommentFlag);
    EXPECT_TRUE(calls_.empty());
    ASSERT_TRUE(Prompt().OnResultContinue(1, needCommentFlag));
    calls_.clear();
    Prompt().OnNewSkinQueueEmpty(needCommentFlag);
    EXPECT_EQ(calls_, (std::vector<std::string>{"setFirstShowTime:0", "show"}));
    EXPECT_FALSE(needCommentFlag);
    Prompt().OnNewSkinQueueEmpty(needCommentFlag);
    EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(Rating, TheAnswerFromTheDeviceIsCountedOnTheMainThread) {
    Start(std::nullopt);
    analytics_->events.clear();
    rating_->Answer("later");
    EXPECT_TRUE(analytics_->events.empty()) << "relayed, not run on the dialog's thread";
    app_->Frames(1);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"commentClick_later"});
    // Destroys the scene while the recorder still holds its handler, so the late answer arrives
    // with nobody left to count it.
    app_.reset();
    rating_->Answer("late");  // the scene is gone: dropped
    EXPECT_EQ(EventNames().size(), 1u);
}

}  // namespace
