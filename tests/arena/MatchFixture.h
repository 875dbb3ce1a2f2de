// A minimal match scene for tests and benchmarks, built without content: the state machine, the
// settings and audio managers, a physics world, one flat field with a ring of ten breakable parts,
// a dead area, the pools, the match rules, the real PlayerStateController on the player, and
// contestants steered by a simple scripted input; the match's services struct over all of them,
// bound as the game's composition root binds it. The flow runs by itself from
// Title through the countdown into Game, and from Success or LosePlayer through Result back to Title.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "arena/ArenaServices.h"
#include "arena/BallHolderController.h"
#include "arena/Field.h"
#include "arena/FieldManager.h"
#include "arena/ISnowBallInput.h"
#include "arena/MatchServices.h"
#include "arena/PoolManager.h"
#include "arena/GameRuleController.h"
#include "config/GameConfig.h"
#include "flow/StateManager.h"
#include "progression/ScoreManager.h"
#include "tests/support/HeadlessApp.h"

namespace match_fixture {

// Heads for the nearest other contestant, back towards the middle near the edge, and shoots once
// its ball has grown and it faces its target.
class ScriptedInput : public ISnowBallInput {
public:
    // `services` is the scene's slot, filled once the match rules exist.
    explicit ScriptedInput(const std::optional<ArenaServices>& services) : services_(services) { SetNeeds(NeedsUpdate); }
    bool enabled = true;
    void Update() override;

private:
    const std::optional<ArenaServices>& services_;
};

// Moves the flow along where screens would: Title → Matching → CountDown → (2 s) Game;
// Success → (3 s) Result; Result → Back. Off, the flow only moves when a test asks.
class ScriptedFlow : public engine::Component {
public:
    explicit ScriptedFlow(StateManager& states) : states_(states) { SetNeeds(NeedsNone); }
    bool loop = false;  // start the next match after Back
    void Start() override;

private:
    StateManager& states_;
};

struct Options {
    int enemyNum = 9;
    std::uint64_t seed = 1;
    bool autoFlow = true;
};

class MatchScene {
public:
    explicit MatchScene(Options options = {});
    ~MatchScene();

    testing_support::HeadlessApp& h() { return *app_; }
    StateManager& states() { return *states_; }
    GameRuleController& rules() { return *rules_; }
    FieldManager& fields() { return *fields_; }
    PoolManager& pools() { return *pools_; }
    // The slot a scripted input reads the services from.
    const std::optional<ArenaServices>& arenaSlot() const { return arena_; }
    MatchServices& match() { return *match_; }
    BallHolderController& player() { return *player_; }
    Field& field() { return *field_; }

    // A contestant on the field outside the match rules (for single-rule tests), bound to the match's managers.
    BallHolderController& AddContestant(engine::Vec3 position, bool scripted = false);
    // Runs the flow from Init to the first frame of Game.
    void ReachGame();
    // Stops the opponents' scripted steering and shooting (single-rule tests).
    void FreezeOpponents();
    // Frames until `done` or `maxSeconds` of game time; true when done.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    // A hash of every contestant's and ball's position.
    std::uint64_t PositionHash() const;

private:
    std::unique_ptr<testing_support::HeadlessApp> app_;
    std::optional<GameConfig> config_;
    std::optional<MatchServices> match_;
    std::optional<ArenaServices> arena_;
    StateManager* states_ = nullptr;
    GameRuleController* rules_ = nullptr;
    FieldManager* fields_ = nullptr;
    PoolManager* pools_ = nullptr;
    BallHolderController* player_ = nullptr;
    Field* field_ = nullptr;
};

}  // namespace match_fixture
