/*
 * Plays matches on the fixture's scene and checks who is ranked, counted out and crowned, and in
 * what order. The rule tests shift states by hand or call EnterDeadArea directly, so the outcome
 * can be read at once without waiting for a fall. The whole-match tests let the scripted flow and
 * steering run, then compare end states or position hashes. Score, user data and the current state
 * are reached through statics shared by the process, so tests set the values they depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "progression/UserDataManager.h"
#include "tests/arena/MatchFixture.h"

using match_fixture::MatchScene;
using S = StateManager;

namespace {
// The state starts, deaths and winners of a match, in order.
struct Recorder {
    // Declared before the subscriptions, so it is destroyed after them. The callbacks capture
    // `this`, so a Recorder must stay where it was built, and it is declared after the scene so
    // that it goes first.
    std::vector<std::string> log;
    engine::SubscriptionBag subs;
    explicit Recorder(GameRuleController& rules) {
        for (S::State* s : {&S::LosePlayer, &S::Success, &S::Result})
            subs.Add(s->OnStart().Subscribe([this, s] { log.push_back("+" + s->Name); }));
        subs.Add(rules.OnDeadPlayer.Subscribe([this](BallHolderController* c) { log.push_back("dead " + c->PlayerName); }));
        subs.Add(rules.OnWonPlayer.Subscribe([this](BallHolderController* c) { log.push_back("won " + c->PlayerName); }));
    }
};

// Names follow the list order at the time of the call. They stay with the opponents when the list
// later shrinks, so the log can tell them apart.
void NameEnemies(GameRuleController& rules) {
    int i = 0;
    for (const auto& e : rules.ActiveEnemies()) e->PlayerName = "e" + std::to_string(i++);
}
}  // namespace

TEST(MatchRules, OpponentRanksStayWithinTenBelowAndNineAbove) {
    struct Case {
        int playerRank, low, high;
    };
    // The window runs from rank - 10 to rank + 9, cut off at 0 and 44: rank 3 gives -7 to 12, so 0
    // to 12; rank 44 gives 34 to 53, so 34 to 44.
    for (Case c : {Case{3, 0, 12}, Case{0, 0, 9}, Case{44, 34, 44}}) {
        MatchScene m({.enemyNum = 9, .autoFlow = false});
        ScoreManager::Instance()->RPRank = c.playerRank;  // the player takes it at Matching
        m.h().Frames(3);
        // Both start outside the rank range, so the first opponent replaces them.
        int seenLow = 99, seenHigh = -1;
        for (int match = 0; match < 20; ++match) {
            ScoreManager::Instance()->RPRank = c.playerRank;  // each won match's experience raises it
            m.states().ShiftTo(S::Matching);
            for (const auto& e : m.rules().ActiveEnemies()) {
                seenLow = std::min(seenLow, e->Rank);
                seenHigh = std::max(seenHigh, e->Rank);
            }
            m.states().ShiftTo(S::CountDown);
            m.states().ShiftTo(S::Game);
            m.states().ShiftTo(S::Success);
            m.states().ShiftTo(S::Result);
            m.states().ShiftTo(S::Back);  // Back shifts on to Title, which removes the opponents
        }
        EXPECT_GE(seenLow, c.low);
        EXPECT_LE(seenHigh, c.high);
        // Equality asks more than the bounds: both ends must really come up among the 20 x 9 = 180
        // ranks seen. The fixture's fixed seed keeps that from varying between runs.
        EXPECT_EQ(seenLow, c.low) << "player rank " << c.playerRank;
        EXPECT_EQ(seenHigh, c.high) << "player rank " << c.playerRank;
    }
}

TEST(MatchRules, LosingWithThreeLeftWandersThenAnnouncesTheLastButOne) {
    MatchScene m({.enemyNum = 3});
    m.ReachGame();
    Recorder r(m.rules());
    NameEnemies(m.rules());
    m.player().EnterDeadArea();
    EXPECT_TRUE(S::current == &S::LosePlayer);
    EXPECT_EQ(r.log, (std::vector<std::string>{"+Lose", "dead Player"}));
    // A fallen opponent leaves the list at once, so index 0 is e0 here, e1 on the next line and e2
    // after that. No frame runs in between, so the scripted flow cannot move on.
    m.rules().ActiveEnemies()[0]->EnterDeadArea();
    m.rules().ActiveEnemies()[0]->EnterDeadArea();
    EXPECT_EQ(r.log, (std::vector<std::string>{"+Lose", "dead Player", "dead e0", "dead e1", "won e2"}));
    m.rules().ActiveEnemies()[0]->EnterDeadArea();
    EXPECT_EQ(r.log.size(), 5u) << "once one is left nothing more is counted";
    EXPECT_EQ(m.rules().nowPlayerCount, 1);
}

TEST(MatchRules, WinningStartsSuccessBeforeAnnouncingThePlayer) {
    MatchScene m({.enemyNum = 2});
    m.ReachGame();
    Recorder r(m.rules());
    NameEnemies(m.rules());
    // Taken before the first death, which shifts the list and would make index 1 invalid. The weak
    // reference later tells whether the opponent is gone without using the raw pointer.
    BallHolderController* last = m.rules().ActiveEnemies()[1].Get();
    const engine::WeakRef<BallHolderController> lastRef(last);
    m.rules().ActiveEnemies()[0]->EnterDeadArea();
    last->EnterDeadArea();
    EXPECT_EQ(r.log, (std::vector<std::string>{"dead e0", "dead e1", "+Success", "won Player"}));
    // 1.9 s and then 2.1 s bracket the 2 s delay, and both come before the scripted flow leaves
    // Success at 3 s.
    m.h().Seconds(1.9);
    EXPECT_NE(lastRef.Get(), nullptr) << "stays visible for 2 s";
    m.h().Seconds(0.2);
    EXPECT_EQ(lastRef.Get(), nullptr);
}

TEST(MatchRules, AKnockOutDuringTheCountdownDecidesTheMatchWhenPlayStarts) {
    for (bool playerFalls : {true, false}) {
        MatchScene m({.enemyNum = 1, .autoFlow = false});
        m.h().Frames(3);
        m.states().ShiftTo(S::Matching);
        m.states().ShiftTo(S::CountDown);
        if (playerFalls)
            m.player().EnterDeadArea();
        else
            m.rules().ActiveEnemies()[0]->EnterDeadArea();
        EXPECT_TRUE(S::current == &S::CountDown);  // the countdown has no way out but Game
        // The shift to Game itself carries on into the end state: no frame is run before the
        // check.
        m.states().ShiftTo(S::Game);
        EXPECT_TRUE(S::current == (playerFalls ? &S::LosePlayer : &S::Success)) << "player falls: " << playerFalls;
    }
}

TEST(MatchRules, TheBallRegistryKeepsEachBallOnce) {
    MatchScene m({.enemyNum = 1});
    m.ReachGame();
    ASSERT_TRUE(m.RunUntil([&] { return m.player().heldBall() != nullptr; }, 2));
    SnowBall& ball = *m.player().heldBall();
    // From here to the end no frame runs, so no other contestant can add or lose a ball and the
    // counts depend on these calls alone.
    const std::size_t before = m.rules().CurrentBalls().size();
    m.rules().AddSnowBall(ball);
    EXPECT_EQ(m.rules().CurrentBalls().size(), before);
    m.rules().DestroySnowBall(ball);
    EXPECT_EQ(m.rules().CurrentBalls().size(), before - 1);
}

TEST(WholeMatch, NineScriptedOpponentsPlayFromMatchingToResult) {
    MatchScene m({.enemyNum = 9});
    bool passedEnd = false;
    // The handles are kept in variables so the subscriptions last through the run. Both endings
    // count, as the scripted steering decides whether the player wins.
    auto a = S::LosePlayer.OnStart().Subscribe([&] { passedEnd = true; });
    auto b = S::Success.OnStart().Subscribe([&] { passedEnd = true; });
    m.ReachGame();
    EXPECT_EQ(m.rules().ActiveEnemies().size(), 9u);
    const bool reached = m.RunUntil([] { return S::current == &S::Result; }, 180);
    EXPECT_TRUE(reached) << "remaining opponents: " << m.rules().ActiveEnemies().size();
    EXPECT_TRUE(passedEnd);
    // No contestant is left stuck: every remaining one is dead, the winner, or on the field.
    for (const auto& e : m.rules().ActiveEnemies())
        if (e) {
            // The dead area lies around y = -14, so a contestant below this height would be one
            // that fell and was never counted out.
            EXPECT_GT(e->transform().position().y, -10.5f);
        }
}

TEST(WholeMatch, TheSameSeedGivesTheSameMatch) {
    auto run = [](std::uint64_t seed) {
        MatchScene m({.enemyNum = 9, .seed = seed});
        m.ReachGame();
        m.h().Seconds(15);
        return m.PositionHash();
    };
    const std::uint64_t first = run(7);
    // Two runs in one process also show that nothing left behind by the first scene changes the
    // second. The run with seed 8 shows that the hash does react to the seed.
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

// The opponents of a match are kept for the next: a second match played with them is the match
// the same seed plays with opponents built anew, and none is built while kept ones are left.
TEST(WholeMatch, KeptOpponentsPlayTheNextMatchAsNewlyBuiltOnes) {
    struct Run {
        std::uint64_t hash;
        // How many opponents of the second match are the very objects of the first.
        int reused;
    };
    // Plays one match to its end and 15 s of a second. The two modes differ just in whether the
    // first match's opponents are destroyed in between.
    auto run = [](bool keep) {
        UserDataManager::Instance().ResetData();  // the first run's win would raise the second's ranks
        MatchScene m({.enemyNum = 9});
        m.ReachGame();
        // These pointers are compared later but not dereferenced, since without `keep` their
        // objects are gone by then.
        std::vector<const BallHolderController*> first;
        for (const auto& e : m.rules().ActiveEnemies()) first.push_back(e.Get());
        EXPECT_TRUE(m.RunUntil([] { return S::current == &S::Title; }, 240));
        m.h().Frames(1);  // the opponents are put away at the end of the frame
        if (!keep) {
            std::vector<BallHolderController*> all;
            m.h().scene().FindObjectsOfType(all, true);
            // The search also returns the player, who must survive: the scene and the rules hold
            // on to that same object for the next match.
            for (BallHolderController* c : all)
                if (c != &m.player()) m.h().scene().Destroy(c->gameObject());
        }
        m.ReachGame();
        int reused = 0;
        // A newly built opponent may land on a freed address and be counted, so the number means
        // something just for the kept run, the one it is checked for.
        for (const auto& e : m.rules().ActiveEnemies())
            reused += static_cast<int>(std::count(first.begin(), first.end(), e.Get()));
        // Gives state left over in a kept opponent time to show up as a different position.
        m.h().Seconds(15);
        return Run{m.PositionHash(), reused};
    };
    const Run kept = run(true);
    const Run built = run(false);
    EXPECT_EQ(kept.reused, 9);
    EXPECT_EQ(kept.hash, built.hash);
}
