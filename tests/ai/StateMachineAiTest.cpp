/*
 * Checks how the opponents' difficulty level is chosen and what it does to their state machine.
 * The panel tests cover the cycle of levels, the shared strategy records and the newcomer ramp
 * from the configuration. The state machine tests place a player at a chosen distance from an
 * opponent, step the scene and read the current state. Opponents take their level from the scene's
 * debug panel if a test adds one, and the default level is in force otherwise.
 */
#include <gtest/gtest.h>

#include "ai/AIStateMachine.h"
#include "ai/DebugUI.h"
#include "arena/PlayerProgress.h"
#include "engine/ui/Text.h"
#include "tests/ai/AiFixture.h"

namespace {

using ai_test::AiScene;

// The scene's debug panel, the one the opponents ask for their level, set to `level`.
void SetLevel(AiScene& s, int level) {
    // The panel can only be stepped through its cycle, in which 0 follows 4. The level must
    // therefore be one from 0 to 4; for another value the loop would not end.
    DebugUI& panel = s.AddDebugPanel();
    while (panel.AiDifficulty() != level) panel.ChangeAIDifficulty();
}

// A player's progress that only counts games.
class CountedGames final : public PlayerProgress {
public:
    std::optional<int> Rank() const override { return 0; }
    int TopRank() const override { return 44; }
    // Both counts come from the same number, so they can't disagree about how new the player is.
    int MatchesPlayed() const override { return games; }
    int TotalGames() const override { return games; }
    Model* SkinForOpponent(int) override { return nullptr; }
    // Raised by the test itself to stand for a finished game; no match is played.
    int games = 0;
};

// Works only for contestants made with an AIStateMachine. The tests step one frame after adding
// the opponent before they first use it.
FSMSystem<BallHolderController>& FsmOf(BallHolderController& c) { return *c.GetComponent<AIStateMachine>()->fsm(); }

TEST(DebugUI, BuildsTheFiveLevelsStartsAtFourAndWrapsWithItsLabel) {
    AiScene s;
    // Built by hand and not through AddDebugPanel, so the panel can be given a label; it isn't the
    // one opponents would ask.
    engine::GameObject& g = s.h().scene().CreateGameObject("DebugUI");
    auto& label = s.h().scene().CreateGameObject("Label", &g.transform()).AddComponent<engine::Text>();
    DebugUI& panel = g.AddComponent<DebugUI>(s.ai().difficulty);
    panel.Bind(s.match());
    panel.aiDifficultyText = label;
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(panel.strategies.size(), 5u);
    EXPECT_EQ(panel.AiDifficulty(), 4);
    EXPECT_EQ(panel.AiDifficultyLabel(), "AI难度(4)");
    EXPECT_EQ(panel.GetStrategy()->randomWalkAttackRatio, 100);

    panel.ChangeAIDifficulty();
    EXPECT_EQ(panel.AiDifficulty(), 0);
    EXPECT_EQ(label.text, "AI难度(0)");
    const AiStrategy& easiest = *panel.GetStrategy();
    EXPECT_EQ(easiest.randomWalkAttackRatio, 20);
    EXPECT_EQ(easiest.attackStateGuardRange, 10);
    EXPECT_EQ(easiest.attackStateShootRange, 5);
    EXPECT_FLOAT_EQ(easiest.moveSensitivity, 0.03f);
    // The ratio does not rise steadily: 80 at level 2, 60 at level 3.
    EXPECT_EQ(panel.strategies[2]->randomWalkAttackRatio, 80);
    EXPECT_EQ(panel.strategies[3]->randomWalkAttackRatio, 60);
    // Compares addresses, not contents: the strategy handed out is the list's own record, so a
    // change to it would reach everyone at that level.
    EXPECT_EQ(panel.GetStrategy(), panel.strategies[0]) << "one shared record per level";
}

// The configuration's ramp sets the level of a newcomer's first games, one entry a game, then the
// panel's level holds again; a configuration without the ramp leaves the panel's level.
TEST(DebugUI, TheNewcomerRampSetsTheFirstGamesLevelsThenThePanelsLevelHolds) {
    for (const bool withRamp : {true, false}) {
        SCOPED_TRACE(withRamp);
        // Declared before the scene, so it is destroyed after it; the scene keeps using the
        // progress until its own end.
        CountedGames progress;
        AiScene s(&progress);
        DebugUI& panel = s.AddDebugPanel();
        s.LoadConfig(withRamp ? R"("userLabel":"A","newcomerAiLevels":[0,2])" : R"("userLabel":"A")");

        std::vector<int> levels;
        for (int game = 0; game < 3; ++game) {
            // With the ramp [0,2], game 0 takes entry 0 and gets level 0, game 1 takes entry 1 and
            // gets level 2, and game 2 is past the last entry and falls back to the panel's 4.
            levels.push_back(panel.LevelInForce());
            // The strategy must follow the level in force and not the panel's own level, which
            // stays 4 throughout.
            EXPECT_EQ(panel.GetStrategy(), panel.strategies[static_cast<std::size_t>(levels.back())]);
            ++progress.games;
        }
        EXPECT_EQ(levels, withRamp ? (std::vector<int>{0, 2, 4}) : (std::vector<int>{4, 4, 4}));
        EXPECT_EQ(panel.AiDifficulty(), 4) << "the panel's own level is left as it was";
    }
}

TEST(AIStateMachine, AtTheDefaultLevelEveryWalkLegEndsInAnAttack) {
    AiScene s;
    s.AddWideGround();
    // A distance of 8 lies inside the attack limits of level 4, from 3 up to but not including 50,
    // so the attack isn't broken off as soon as it begins.
    s.player().transform().SetPosition({0, 0, 8});
    BallHolderController& c = s.AddOpponent<AIStateMachine>({0, 0, 0});
    s.h().Frames(1);
    EXPECT_EQ(FsmOf(c).CurrentStateID(), StateID::WalkStateID);
    EXPECT_FLOAT_EQ(c.MoveSensitivity, 0.15f);
    EXPECT_FLOAT_EQ(c.RotateSensitivity, 0.17f);
    // Long enough for the first walk leg to end. At the default level the attack ratio is 100, so
    // no luck is involved in what follows it.
    s.h().Seconds(2.6);
    EXPECT_EQ(FsmOf(c).CurrentStateID(), StateID::AttackStateID);

    // The match rules' switch does not reach this family.
    c.GetComponent<AIStateMachine>()->ChangeAI(StateID::WalkStateID);
    EXPECT_EQ(FsmOf(c).CurrentStateID(), StateID::AttackStateID);
}

// Each row: difficulty level, the player's distance along x, and the state one frame into an attack.
struct RangeCase {
    int level;
    float distance;
    StateID after;
};
class AttackRanges : public testing::TestWithParam<RangeCase> {};

TEST_P(AttackRanges, GiveUpAtTheGuardRangeAndBreakOffBelowTheMinimumDistance) {
    AiScene s;
    s.AddWideGround();
    // Set before the opponent is made, so the opponent has this level from its first frame.
    SetLevel(s, GetParam().level);
    s.player().transform().SetPosition({GetParam().distance, 0, 0});
    BallHolderController& c = s.AddOpponent<AIStateMachine>({0, 0, 0});
    s.h().Frames(1);
    // Puts the opponent straight into the attack. At level 0 the ratio is only 20, so waiting for
    // a walk leg to end in one would make the result a matter of chance.
    FsmOf(c).SetCurrentState(StateID::AttackStateID);
    s.h().Frames(1);
    EXPECT_EQ(FsmOf(c).CurrentStateID(), GetParam().after);
    if (GetParam().after == StateID::AttackStateID) {
        // The opponent is at the origin and the player on the positive x axis, so a unit direction
        // towards the player has x = 1.
        EXPECT_NEAR(c.GetComponent<AIStateMachine>()->Direction().x, 1, 1e-5) << "heads straight for the player";
    }
}
// The rows sit on either side of each limit. At level 0 the guard range is 10: 10.0 already gives
// up, 9.9 goes on. At level 4 the same happens at 50. The minimum distance is the other way round
// at its edge: 3.0 still attacks and 2.9 breaks off.
INSTANTIATE_TEST_SUITE_P(Levels, AttackRanges,
                         testing::Values(RangeCase{0, 10.0f, StateID::WalkStateID}, RangeCase{0, 9.9f, StateID::AttackStateID},
                                         RangeCase{4, 50.0f, StateID::WalkStateID}, RangeCase{4, 49.9f, StateID::AttackStateID},
                                         RangeCase{4, 3.0f, StateID::AttackStateID}, RangeCase{4, 2.9f, StateID::WalkStateID}));

TEST(AIStateMachine, ADeadOpponentEndsInTheDeadState) {
    AiScene s;
    s.AddWideGround();
    BallHolderController& c = s.AddOpponent<AIStateMachine>({0, 0, 0});
    s.h().Frames(1);
    c.EnterDeadArea();
    // The state is read one frame after the death, which gives the machine a step in which to
    // react to it.
    s.h().Frames(1);
    EXPECT_EQ(FsmOf(c).CurrentStateID(), StateID::DeadStateID);
}

}  // namespace
