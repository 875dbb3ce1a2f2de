/*
 * Gives each progression test its own data directory, a clock that moves only when told, and a
 * small scene in which whole matches can be played by shifting states by hand. SetUp installs the
 * directory and the clock before the records are read, and MatchScene then takes those records and
 * hands references to them to its components. Services are built in dependency order, since the
 * arena's struct refers to the match's and the binds need both. The match helpers drive the state
 * machine one shift and one frame at a time, and expect to start from the state the previous
 * helper ended in.
 */
#include "tests/progression/ProgressionFixture.h"

#include <filesystem>

#include "arena/ArenaFactory.h"
#include "arena/ISnowBallInput.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "arena/PoolManager.h"
#include "content/data/EffectLooks.h"
#include "content/data/SkinFigures.h"
#include "content/scene/StoredRecords.h"
#include "progression/ProgressionReset.h"
#include "progression/RankIcons.h"
#include "progression/SkinManager.h"
#include "progression/MatchProgress.h"
#include "arena/FieldManager.h"
#include "arena/GameAudioManager.h"
#include "arena/SettingManager.h"
#include "config/Lang.h"
#include "progression/SnowballAchievement.h"
#include "progression/TournamentManager.h"

namespace progression_test {

// A bad text is recorded as a failure but does not stop the test, because a function that returns
// a value cannot use ASSERT; the caller goes on with 0.
std::int64_t At(std::string_view iso) {
    auto ms = engine::WallClock::ParseIsoLocal(iso);
    EXPECT_TRUE(ms.has_value()) << iso;
    return ms.value_or(0);
}

void ProgressionTest::SetUp() {
    engine::Log::SetQuiet(true);
    dir.UseAsDataDirectory();
    SetNow("2026-12-24T10:00:00");
    // The lambda reads the static time on each call, so a later SetNow takes effect without
    // installing the clock again.
    previousClock = Utils::SetClock([] { return now; });
    // Comes last, so that the records are read from the temporary directory and under the chosen
    // time.
    content::ReloadProgression();
}

void ProgressionTest::ReloadAll() { content::ReloadProgression(); }

void ProgressionTest::Wipe() {
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
    // Empties the directory but keeps the directory itself, which stays in use as the data
    // directory.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
    content::ReloadProgression();
}

void ProgressionTest::TearDown() { Utils::SetClock(previousClock); }

namespace {
class StandStill : public ISnowBallInput {
public:
    StandStill() { SetNeeds(NeedsNone); }
};

// Builds the player and the opponents alike, with an input that needs nothing, so nobody acts
// unless a test makes it happen.
BallHolderController& Contestant(engine::Scene& scene, bool isPlayer) {
    ContestantBodyDef def;
    def.controller.isPlayer = isPlayer;
    def.addInput = [](engine::GameObject& g) -> ISnowBallInput& { return g.AddComponent<StandStill>(); };
    return MakeContestant(scene, nullptr, def);
}
}  // namespace

MatchScene::MatchScene(bool catalogue) : records(content::TakeProgressionRecords()) {
    engine::Scene& scene = app.scene();
    states = &scene.CreateGameObject("StateManager").AddComponent<StateManager>();
    player = &Contestant(scene, true);
    player->PlayerName = "player";
    rules = &scene.CreateGameObject("GameRuleController").AddComponent<GameRuleController>();
    rules->enemyNum = 9;
    rules->player = *player;
    // The new opponent is made without a parent and attached afterwards, because Contestant builds
    // at the top of the scene.
    rules->EnemyTemplate = [](engine::Scene& scene, engine::Transform* parent) -> engine::GameObject& {
        BallHolderController& enemy = Contestant(scene, false);
        enemy.transform().SetParent(parent);
        return enemy.gameObject();
    };
    score = &scene.CreateGameObject("ScoreManager").AddComponent<ScoreManager>(records.users);
    score->rules = *rules;
    PoolManager& pools = scene.CreateGameObject("PoolManager").AddComponent<PoolManager>(content::MakePoolDef({}, content::EffectLooks::Load()));
    tournament = &scene.CreateGameObject("TournamentManager").AddComponent<TournamentManager>();
    skins = &scene.CreateGameObject("SkinManager").AddComponent<SkinManager>(records.skinCatalogue);
    if (catalogue) {
        // The figure looks are loaded once and kept by the lambda. The pools are held by
        // reference, so they must live as long as the skin manager; both belong to the same scene.
        skins->makeFigure = [&pools, figures = content::FigureLooks::Load()](engine::Scene& s, engine::Transform* parent,
                                                                               const User::SkinLook& look) -> Model& {
            return content::MakeSkinFigure(s, parent, look, figures, &pools.wheelTrailPool());
        };
        skins->Colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    }
    achievements = &scene.CreateGameObject("SnowballAchievement").AddComponent<SnowballAchievement>();
    rankIcons = &scene.CreateGameObject("RankIcons").AddComponent<RankIcons>();
    SettingManager& settings = scene.CreateGameObject("SettingManager").AddComponent<SettingManager>();
    GameAudioManager& audio = scene.CreateGameObject("GameAudioManager").AddComponent<GameAudioManager>();
    FieldManager& fields = scene.CreateGameObject("FieldManager").AddComponent<FieldManager>();
    // Must be filled before the arena services below, which take a reference to the match.
    match.emplace(Lang::Instance(), config, settings, &score->gameObject().AddComponent<MatchProgress>(score, skins, records.users));
    arena.emplace(ArenaServices{*states, settings, audio, pools, fields, *rules, *match});
    BindManagers(*arena);
    player->Bind(*arena);
    services.emplace(ProgressionServices{records, *score, *skins, *tournament, *achievements, *rankIcons, *states, *rules,
                                         Lang::Instance()});
    tournament->Bind(*services);
    achievements->Bind(*services);
    if (catalogue) {
        app.Frames(1);  // components started
        achievements->SetAchievement();
    }
    app.Frames(3);  // Init → Title
}

MatchScene::~MatchScene() = default;

void MatchScene::Shift(StateManager::State& to) {
    // The frame lets the scene run once in the new state before a caller shifts again.
    states->ShiftTo(to);
    app.Frames(1);
}

void MatchScene::ReachGame() {
    Shift(StateManager::Matching);
    Shift(StateManager::CountDown);
    Shift(StateManager::Game);
}

void MatchScene::Kill() {
    // The report carries the running count including this kill: with 2 kills so far in the match
    // it says 3. The first name is the one given to the player in the constructor.
    BallHolderController::OnKillReport().OnNext(KillReport{"player", "enemy", true, score->KillPerOneGame() + 1});
}

void MatchScene::PlayLadderMatch(bool won) {
    Shift(StateManager::Tournament);
    tournament->StartGame();
    app.Frames(1);
    Shift(StateManager::CountDown);
    Shift(StateManager::Game);
    if (won) {
        Win();
    } else {
        // Second last: one opponent is still in when the player goes out.
        Lose(2);
    }
    // Cleared by hand, so an ordinary match played next does not start with the ladder flag still
    // set.
    rules->isTournament = false;
}

void MatchScene::KnockOutOpponents(std::size_t leave) {
    // The list is read again on each round, and the loop ends only because LosePlayer shortens it.
    while (rules->ActiveEnemies().size() > leave)
        if (BallHolderController* enemy = rules->ActiveEnemies().front().Get()) rules->LosePlayer(*enemy);
}

void MatchScene::Win(int kills) {
    for (int i = 0; i < kills; ++i) Kill();
    KnockOutOpponents(0);  // the last one shifts to Success
    app.Frames(1);
    Shift(StateManager::Result);
    Shift(StateManager::Back);
    app.Frames(1);
}

void MatchScene::Lose(int order, int kills) {
    for (int i = 0; i < kills; ++i) Kill();
    // An order of 2 leaves one opponent and 3 leaves two. The order must be at least 2: with 1 the
    // last opponent would go too, and that ends the match as a win.
    KnockOutOpponents(static_cast<std::size_t>(order - 1));
    rules->LosePlayer(*player);
    Shift(StateManager::LosePlayer);
    Shift(StateManager::Result);
    Shift(StateManager::Back);
    app.Frames(1);
}

}  // namespace progression_test
