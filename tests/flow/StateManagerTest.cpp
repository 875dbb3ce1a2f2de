/*
 * Drives the game's state machine in a headless app and checks which shifts it accepts, the order
 * in which end and start events come out, and the shifts it makes by itself. The fixture adds the
 * machine to a scene and writes every start and end into one log. A test steps frames or walks to
 * a state, requests a shift and compares the log. The states are static objects reached through
 * the class, not through the machine, so subscriptions are made on them directly. Two last tests
 * cover the singleton base: a duplicate removes itself, and asking for a missing instance creates
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "flow/StateManager.h"
#include "tests/support/HeadlessApp.h"

using S = StateManager;

namespace {
// The label is kept here because a state's own Name can differ from its member name: SettingUI is
// called "Skin".
struct NamedState {
    const char* name;
    S::State* state;
};
// Both the recording and the table test loop over this list, so a state left out would be neither
// logged nor checked.
const std::vector<NamedState>& AllStates() {
    static const std::vector<NamedState> all = {
        {"Init", &S::Init},         {"Title", &S::Title},         {"SkinUI", &S::SkinUI},
        {"SettingUI", &S::SettingUI}, {"Matching", &S::Matching},   {"CountDown", &S::CountDown},
        {"Game", &S::Game},         {"LosePlayer", &S::LosePlayer}, {"Success", &S::Success},
        {"Result", &S::Result},     {"RouletteUI", &S::RouletteUI}, {"Back", &S::Back},
        {"Tournament", &S::Tournament}};
    return all;
}

// A running state machine with every state's start and end recorded as "+Name" / "-Name".
class Flow : public ::testing::Test {
protected:
    // Subscribes after the component is added. Each callback copies the name, since the loop's
    // string is gone by the time it runs.
    void SetUp() override {
        manager = &h.scene().CreateGameObject("StateManager").AddComponent<StateManager>();
        for (const auto& s : AllStates()) {
            std::string n = s.name;
            subs.Add(s.state->OnStart().Subscribe([this, n] { log.push_back("+" + n); }));
            subs.Add(s.state->OnEnd().Subscribe([this, n] { log.push_back("-" + n); }));
        }
    }
    // Walks one shift at a time without stepping a frame. The path must follow the table from the
    // current state, because a disallowed step is ignored. Clearing the log leaves just what the
    // test does next.
    void Reach(std::initializer_list<S::State*> path) {
        for (S::State* s : path) manager->ShiftTo(*s);
        log.clear();
    }

    testing_support::HeadlessApp h;
    StateManager* manager = nullptr;
    engine::SubscriptionBag subs;
    std::vector<std::string> log;
};
}  // namespace

TEST_F(Flow, StartsInInitAndShiftsToTitleTwoFramesLater) {
    EXPECT_TRUE(manager->NowStateIs(S::Init));
    h.Frames(2);
    EXPECT_TRUE(manager->NowStateIs(S::Init));
    h.Frames(1);
    EXPECT_TRUE(manager->NowStateIs(S::Title));
    EXPECT_EQ(log, (std::vector<std::string>{"-Init", "+Title"}));
    EXPECT_EQ(h.app().targetFrameRate(), 60);
}

TEST_F(Flow, TheTableAllowsExactlyItsTwentyOneShifts) {
    const std::vector<std::pair<std::string, std::string>> allowed = {
        {"Init", "Title"},        {"Title", "SkinUI"},          {"SkinUI", "Title"},      {"Title", "SettingUI"},
        {"SettingUI", "Title"},   {"Title", "Matching"},        {"Matching", "CountDown"}, {"CountDown", "Game"},
        {"Game", "LosePlayer"},   {"Game", "Success"},          {"LosePlayer", "Result"}, {"Success", "Result"},
        {"Result", "RouletteUI"}, {"Result", "Back"},           {"RouletteUI", "Back"},   {"Back", "Title"},
        {"Tournament", "Title"},  {"Title", "Tournament"},      {"Tournament", "Matching"},
        // Leaving a match from the pause panel.
        {"CountDown", "Back"},    {"Game", "Back"}};
    // Counts what the machine accepts over all 13 × 13 pairs, so a misspelled or repeated entry in
    // the list above cannot go unnoticed.
    int count = 0;
    for (const auto& from : AllStates())
        for (const auto& to : AllStates()) {
            bool expected = std::find(allowed.begin(), allowed.end(), std::pair<std::string, std::string>(from.name, to.name)) != allowed.end();
            EXPECT_EQ(from.state->CanShiftTo(*to.state), expected) << from.name << " -> " << to.name;
            count += from.state->CanShiftTo(*to.state);
        }
    EXPECT_EQ(count, 21);
    EXPECT_EQ(S::SettingUI.Name, "Skin");
    EXPECT_EQ(S::LosePlayer.Name, "Lose");
}

TEST_F(Flow, ADisallowedShiftPublishesNothing) {
    Reach({&S::Title});
    manager->ShiftTo(S::Game);
    manager->ShiftTo(S::Title);  // to itself
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(manager->NowStateIs(S::Title));
}

TEST_F(Flow, SuccessAndLosePlayerExcludeEachOther) {
    Reach({&S::Title, &S::Matching, &S::CountDown, &S::Game});
    manager->ShiftTo(S::Success);
    // The first outcome wins: Success leads only to Result, so this request is ignored.
    manager->ShiftTo(S::LosePlayer);
    EXPECT_TRUE(manager->NowStateIs(S::Success));
    manager->ShiftTo(S::Result);
    manager->ShiftTo(S::Result);
    EXPECT_EQ(log, (std::vector<std::string>{"-Game", "+Success", "-Success", "+Result"}));
}

TEST_F(Flow, BackGoesOnToTitleWithinTheOneRequest) {
    h.Frames(3);  // first frame subscriptions are in place
    Reach({&S::Matching, &S::CountDown, &S::Game, &S::Success, &S::Result});
    // One call gives all four entries, with no frame in between: Back shifts on to Title while its
    // own start is being handled.
    manager->ShiftTo(S::Back);
    EXPECT_EQ(log, (std::vector<std::string>{"-Result", "+Back", "-Back", "+Title"}));
    EXPECT_TRUE(manager->NowStateIs(S::Title));
}

TEST_F(Flow, TournamentReturnChainAndLaterSubscribersSeeTheNewerState) {
    h.Frames(3);
    // Stands in for the title screen: a tournament match returns to the ladder at once.
    bool tournament = true;
    std::vector<std::string> seenByLater;
    // Subscribed after the three frames, or the opening shift from Init to Title would already
    // jump to Tournament.
    subs.Add(S::Title.OnStart().Subscribe([&] {
        if (tournament) manager->ShiftTo(S::Tournament);
    }));
    // Runs after the subscriber above, whose nested shift has already finished. A start handler
    // therefore cannot assume that the current state is the one whose start it received.
    subs.Add(S::Title.OnStart().Subscribe([&] { seenByLater.push_back(S::current->Name); }));
    Reach({&S::Tournament, &S::Matching, &S::CountDown, &S::Game, &S::LosePlayer, &S::Result});
    manager->ShiftTo(S::Back);
    EXPECT_EQ(log, (std::vector<std::string>{"-Result", "+Back", "-Back", "+Title", "-Title", "+Tournament"}));
    EXPECT_EQ(seenByLater, std::vector<std::string>{"Tournament"});
}

TEST_F(Flow, LosePlayerMovesToResultOneGameSecondLater) {
    h.Frames(3);
    Reach({&S::Matching, &S::CountDown, &S::Game, &S::LosePlayer});
    // The two waits bracket the delay: 0.95 s is too early, 1.05 s is past it.
    h.Seconds(0.95);
    EXPECT_TRUE(manager->NowStateIs(S::LosePlayer));
    h.Seconds(0.1);
    EXPECT_TRUE(manager->NowStateIs(S::Result));
}

TEST_F(Flow, OnlyTheCurrentStateTicks) {
    int gameUpdates = 0, titleUpdates = 0, gameSteps = 0;
    subs.Add(S::Game.OnUpdate().Subscribe([&] { ++gameUpdates; }));
    subs.Add(S::Title.OnUpdate().Subscribe([&] { ++titleUpdates; }));
    subs.Add(S::Game.OnFixedUpdate().Subscribe([&] { ++gameSteps; }));
    h.Frames(3);
    Reach({&S::Matching, &S::CountDown, &S::Game});
    // Title has already been current during the first frames, so its count is compared with this
    // value, not with zero.
    int titleBefore = titleUpdates;
    h.Frames(60);
    EXPECT_EQ(gameUpdates, 60);
    // Fixed steps keep their own pace: 50 over 60 frames, or five for every six.
    EXPECT_EQ(gameSteps, 50);
    EXPECT_EQ(titleUpdates, titleBefore);
}

namespace {
class Manager : public SingletonComponent<Manager> {
public:
    // Static, so it carries over between tests; each one resets it before use.
    static inline int created = 0;

protected:
    void CreatedValidly() override { ++created; }
};
}  // namespace

TEST(Singleton, ADuplicateDestroysItselfAndRunsNoCreationWork) {
    testing_support::HeadlessApp h;
    Manager::created = 0;
    auto& first = h.scene().CreateGameObject("a").AddComponent<Manager>();
    auto& dupObject = h.scene().CreateGameObject("b");
    // The returned reference is not kept, since this component is about to go.
    dupObject.AddComponent<Manager>();
    EXPECT_EQ(Manager::created, 1);
    EXPECT_EQ(Manager::Instance(), &first);
    h.Frames(1);
    EXPECT_EQ(dupObject.GetComponent<Manager>(), nullptr);  // the component goes, its object stays
    EXPECT_EQ(h.scene().Find("b"), &dupObject);
}

TEST(Singleton, InstanceCreatesOneWhenTheSceneHasNone) {
    testing_support::HeadlessApp h;
    // Must exist before the first Instance call to catch the message logged on creation.
    engine::LogCapture capture;
    Manager::created = 0;
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject().name, "Manager");
    EXPECT_TRUE(capture.Contains("Create singleton object: Manager"));
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(Manager::created, 1);
}
