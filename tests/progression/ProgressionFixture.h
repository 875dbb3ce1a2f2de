// Progression tests: a fresh data directory per case, the process-wide records read again from it,
// and the calendar clock at a chosen local time. MatchScene adds a small scene with the state
// machine, the match rules, a player contestant and the progression components.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "arena/ArenaServices.h"
#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "arena/MatchServices.h"
#include "config/GameConfig.h"
#include "config/Utils.h"
#include "flow/StateManager.h"
#include "progression/ProgressionServices.h"
#include "progression/ScoreManager.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"

namespace progression_test {

// Local milliseconds of "YYYY-MM-DDTHH:MM[:SS]"; fails the test on a bad text.
std::int64_t At(std::string_view iso);

class ProgressionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void SetNow(std::string_view iso) { now = At(iso); }
    static void SetNowMillis(std::int64_t ms) { now = ms; }
    static std::int64_t Now() { return now; }
    // The next run of the program: the records read again from the same files.
    void ReloadAll();
    // Every file and preference gone, then the records read again (a fresh install).
    void Wipe();

    testing_support::TempDir dir;

private:
    static inline std::int64_t now = 0;
    Utils::Clock previousClock = nullptr;
};

// The state machine, the match rules (nine opponents announced, none built), a player contestant
// and the progression components; the match's and the progression's services structs over them,
// handed over as the game's composition root hands them.
class MatchScene {
public:
    // With `catalogue`, also the 22 achievements (built before Init ends) and the game's skin
    // manager dressing figures from the shipped catalogue.
    explicit MatchScene(bool catalogue = false);
    ~MatchScene();

    // Before the scene, so they outlive it.
    std::optional<GameConfig> config;
    std::optional<MatchServices> match;
    std::optional<ArenaServices> arena;
    ProgressionRecords records;
    std::optional<ProgressionServices> services;
    testing_support::HeadlessApp app;
    StateManager* states = nullptr;
    GameRuleController* rules = nullptr;
    ScoreManager* score = nullptr;
    BallHolderController* player = nullptr;
    TournamentManager* tournament = nullptr;
    SnowballAchievement* achievements = nullptr;
    SkinManager* skins = nullptr;
    RankIcons* rankIcons = nullptr;

    // Init → Title → Matching → CountDown → Game.
    void ReachGame();
    // Game → Success → Result → Back → Title (a won match), with `kills` kills on the way.
    void Win(int kills = 0);
    // Game → LosePlayer → Result → Back → Title; the player goes out as the `order`th last.
    void Lose(int order, int kills = 0);
    void Kill();
    // A ladder match from the title: Title → Tournament → Matching ..., won or lost.
    void PlayLadderMatch(bool won);
    void Shift(StateManager::State& to);
    // Knocks opponents out, first made first, until `leave` are left.
    void KnockOutOpponents(std::size_t leave);
};

}  // namespace progression_test
