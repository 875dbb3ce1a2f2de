/*
 * Assembles a playable match in plain code and steers it without screens or a human. The
 * MatchScene constructor creates the managers, pools, field, player and rules first, then fills
 * match_ and arena_, and binds them last, because the services struct refers to objects that must
 * already exist. Contestants get a reference to the arena_ slot rather than its contents, so a
 * ScriptedInput stands still until the slot is filled. After that RunUntil advances the frames,
 * ScriptedFlow shifts the states on timers and ScriptedInput picks its targets from the rules'
 * lists.
 */
#include "tests/arena/MatchFixture.h"

#include <bit>
#include <cmath>
#include <type_traits>

#include "arena/ArenaFactory.h"
#include "arena/GameAudioManager.h"
#include "arena/ParticleForPool.h"
#include "arena/PlayerStateController.h"
#include "arena/SettingManager.h"
#include "arena/SnowBall.h"
#include "arena/TrailForPool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/core/Time.h"
#include "engine/rx/Timers.h"
#include "config/Lang.h"
#include "progression/MatchProgress.h"
#include "progression/UserDataManager.h"

namespace match_fixture {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vec3;

void ScriptedInput::Update() {
    auto* self = GetComponent<BallHolderController>();
    const GameRuleController* rules = services_ ? &services_->rules : nullptr;
    // The direction is cleared, not just left alone, so a contestant that dies or is switched off
    // does not keep its last course.
    if (!enabled || !self || !rules || self->isDead()) {
        SetDirection(engine::vec3::zero);
        return;
    }
    const Vec3 here = transform().position();
    const BallHolderController* target = nullptr;
    float best = 1e9f;
    // Strictly nearer wins, so at equal distance the earlier candidate stays, and the player is
    // offered first. Null entries in the opponents' list are passed over here.
    auto consider = [&](const BallHolderController* c) {
        if (!c || c == self || c->isDead()) return;
        const float d = engine::Distance(c->transform().position(), here);
        if (d < best) best = d, target = c;
    };
    consider(rules->Player());
    for (const auto& e : rules->ActiveEnemies()) consider(e.Get());
    Vec3 flat{here.x, 0, here.z};
    Vec3 want = target ? target->transform().position() - here : -flat;
    want.y = 0;
    // Overrides the chase: at (9, 0, 0) it steers towards (-1, 0, 0) wherever the target is,
    // turning back before the outer rim, which the first slab puts at z = 12.
    if (engine::Magnitude(flat) > 8) want = -flat;
    SetDirection(engine::Normalized(want));
    const SnowBall* ball = self->heldBall();
    // Both vectors have unit length, so 0.9 means facing within about 26 degrees of the steering
    // direction, which beyond 8 units is the way to the middle.
    if (ball && ball->Size > 1.0f && target &&
        glm::dot(engine::Normalized(want), transform().forward()) > 0.9f)
        self->Shoot(false);
}

void ScriptedFlow::Start() {
    // Each shift hangs on the start of a state, so a second match is timed like the first. Title
    // to Game takes 0.1 + 0.1 + 2.0 = 2.2 s. Capturing `to` by reference is fine because the
    // states are static members of StateManager.
    auto shiftLater = [this](engine::Observable<> when, double seconds, StateManager::State& to) {
        Own(engine::rx::Delay(when, seconds).Subscribe([this, &to] { states_.ShiftTo(to); }));
    };
    shiftLater(StateManager::Title.OnStart(), 0.1, StateManager::Matching);
    shiftLater(StateManager::Matching.OnStart(), 0.1, StateManager::CountDown);
    shiftLater(StateManager::CountDown.OnStart(), 2.0, StateManager::Game);
    shiftLater(StateManager::Success.OnStart(), 3.0, StateManager::Result);
    shiftLater(StateManager::Result.OnStart(), 1.0, StateManager::Back);
}

namespace {
GameObject& MakeBox(Scene& scene, Transform* parent, const char* name, Vec3 position, Vec3 size) {
    GameObject& g = scene.CreateGameObject(name, parent);
    g.transform().SetLocalPosition(position);
    auto& box = g.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.center = {0, -size.y * 0.5f, 0};  // the top face at the object's height
    box.friction = 0.05f;
    scene.CreateGameObject("center", &g.transform());
    return g;
}

FieldDef FlatField() {
    FieldDef def;
    def.name = "TestField";
    def.mainPart = [](Scene& s, Transform* p) -> GameObject& { return MakeBox(s, p, "Main", {0, 0, 0}, {12, 1, 12}); };
    // Ten slabs, 36 degrees apart at radius 9: k = 0 lies at (0, 0, 9) and spans z from 6 to 12,
    // so it meets the edge of the 12 wide main box at z = 6.
    for (int k = 0; k < 10; ++k) {
        const float angle = static_cast<float>(k) * 36.0f * engine::kDeg2Rad;
        const Vec3 at{9 * std::sin(angle), 0, 9 * std::cos(angle)};
        def.breakableParts.push_back([at](Scene& s, Transform* p) -> GameObject& {
            // The part itself stays at its parent's origin and the slab carries the offset, so the
            // part's local height reads 0 until it sinks.
            GameObject& part = s.CreateGameObject("Part", p);
            MakeBox(s, &part.transform(), "Slab", at, {6, 1, 6});
            return part;
        });
    }
    // At radius 5 the spawn points lie within the main box, whose half width is 6, so none is on a
    // part that can break away.
    for (int k = 0; k < 6; ++k) {
        const float angle = static_cast<float>(k) * 60.0f * engine::kDeg2Rad;
        def.spawnPoints.push_back({5 * std::sin(angle), 0, 5 * std::cos(angle)});
    }
    return def;
}

ContestantBodyDef ScriptedContestant(bool isPlayer, const std::optional<ArenaServices>& services) {
    ContestantBodyDef def;
    def.controller.isPlayer = isPlayer;
    def.controller.MoveSensitivity = 0.05f;
    def.controller.RotateSensitivity = 0.3f;
    def.withRescueArm = isPlayer;
    // Captures the caller's optional by reference, not a copy: the builder may run while the slot
    // is still empty, and the input must see it filled later. The slot therefore has to outlive
    // the contestant.
    def.addInput = [&services](GameObject& g) -> ISnowBallInput& { return g.AddComponent<ScriptedInput>(services); };
    return def;
}

// The particle system or trail renderer goes on before T, so T finds it on the object from the
// start. Particles neither loop nor play by themselves.
template <class T>
GameObject& MakeEffect(Scene& scene, Transform* parent, const char* name) {
    GameObject& g = scene.CreateGameObject(name, parent);
    if constexpr (std::is_same_v<T, ParticleForPool>) {
        auto& system = g.AddComponent<engine::ParticleSystem>();
        system.looping = false;
        system.playOnAwake = false;
    } else {
        g.AddComponent<engine::TrailRenderer>();
    }
    g.AddComponent<T>();
    return g;
}
}  // namespace

MatchScene::MatchScene(Options options) {
    app_ = std::make_unique<testing_support::HeadlessApp>(options.seed);
    Scene& scene = app_->scene();
    // The layer table is static and would carry over from an earlier scene in the same process, so
    // it is cleared before the field's layer is defined.
    engine::Layers::Reset();
    engine::Layers::Define("FieldCollider");
    engine::PhysicsWorld::AttachTo(app_->app(), scene);

    states_ = &scene.CreateGameObject("StateManager").AddComponent<StateManager>();
    SettingManager& settings = scene.CreateGameObject("SettingManager").AddComponent<SettingManager>();
    GameAudioManager& audio = scene.CreateGameObject("GameAudioManager").AddComponent<GameAudioManager>();
    UserDataManager& users = UserDataManager::Instance();
    ScoreManager& score = scene.CreateGameObject("ScoreManager").AddComponent<ScoreManager>(users);
    MatchProgress& progress = score.gameObject().AddComponent<MatchProgress>(&score, nullptr, users);

    PoolDef pools;
    pools.snowball = [](Scene& s, Transform* p) -> GameObject& { return MakeSnowBall(s, p, SnowBallDef{}); };
    pools.crashEffect = [](Scene& s, Transform* p) -> GameObject& { return MakeEffect<ParticleForPool>(s, p, "Crash"); };
    pools.blowEffect = [](Scene& s, Transform* p) -> GameObject& { return MakeEffect<ParticleForPool>(s, p, "Blow"); };
    pools.wheelTrail = [](Scene& s, Transform* p) -> GameObject& { return MakeEffect<TrailForPool>(s, p, "Trail"); };
    pools_ = &scene.CreateGameObject("PoolManager").AddComponent<PoolManager>(std::move(pools));

    GameObject& arena = scene.CreateGameObject("Arena");
    field_ = &MakeField(scene, &arena.transform(), FlatField());
    fields_ = &arena.AddComponent<FieldManager>();
    fields_->stages.emplace_back(field_);

    GameObject& dead = scene.CreateGameObject("DeadArea");
    dead.tag = "DeadArea";
    dead.transform().SetPosition({0, -14, 0});
    // A trigger slab 2 high and 400 wide around y = -14, far wider than the field, so contestants
    // blown well off the edge still fall into it.
    auto& deadBox = dead.AddComponent<engine::BoxCollider>();
    deadBox.size = {400, 2, 400};
    deadBox.isTrigger = true;

    GameObject& match = scene.CreateGameObject("GameRuleController");
    player_ = &MakeContestant(scene, &match.transform(), ScriptedContestant(true, arena_));
    player_->PlayerName = "Player";
    player_->gameObject().AddComponent<PlayerStateController>();
    rules_ = &match.AddComponent<GameRuleController>();
    score.rules = *rules_;
    rules_->enemyNum = options.enemyNum;
    rules_->player = player_;
    // Runs whenever the rules need a new opponent, so it captures `this` and reads arena_ at that
    // time.
    rules_->EnemyTemplate = [this](Scene& s, Transform* p) -> GameObject& {
        return MakeContestant(s, p, ScriptedContestant(false, arena_)).gameObject();
    };
    // config_ stays empty here, so the match runs without a loaded configuration. match_ must be
    // filled before the next line dereferences it.
    match_.emplace(Lang::Instance(), config_, settings, &progress);
    arena_.emplace(ArenaServices{*states_, settings, audio, *pools_, *fields_, *rules_, *match_});
    BindManagers(*arena_);
    player_->Bind(*arena_);
    player_->GetComponent<PlayerStateController>()->Bind(*arena_);
    if (options.autoFlow) scene.CreateGameObject("ScriptedFlow").AddComponent<ScriptedFlow>(*states_);
}

// The app goes first because its scene objects hold references to arena_ and match_. Members are
// destroyed in reverse order of declaration, which would end those two while the scene still
// lived. The physics world is shut down once the scene is gone.
MatchScene::~MatchScene() {
    app_.reset();
    engine::PhysicsWorld::Shutdown();
}

BallHolderController& MatchScene::AddContestant(Vec3 position, bool scripted) {
    ContestantBodyDef def = ScriptedContestant(false, arena_);
    // Without an input builder the contestant gets no steering, so a test can place it and move it
    // by hand.
    if (!scripted) def.addInput = nullptr;
    BallHolderController& c = MakeContestant(app_->scene(), nullptr, def);
    c.Bind(*arena_);
    c.transform().SetPosition(position);
    return c;
}

// Needs autoFlow, since nothing else here shifts the states; the 10 s limit leaves ample room over
// the 2.2 s from Title.
void MatchScene::ReachGame() {
    RunUntil([] { return StateManager::current == &StateManager::Game; }, 10);
}

// Reaches just the opponents active now, and leaves the player's own scripted input running. A
// frozen input clears its direction at its next update.
void MatchScene::FreezeOpponents() {
    for (const auto& e : rules_->ActiveEnemies())
        if (e)
            if (auto* input = e->GetComponent<ScriptedInput>()) input->enabled = false;
}

bool MatchScene::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = engine::Time::timeAsDouble() + maxSeconds;
    // The condition is tested before the clock, so one that already holds costs no frame, and one
    // met by the last frame still counts.
    while (!done()) {
        if (engine::Time::timeAsDouble() >= end) return false;
        app_->Frames(1);
    }
    return true;
}

std::uint64_t MatchScene::PositionHash() const {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](Vec3 v) {
        for (float f : {v.x, v.y, v.z}) {
            // Works on the exact bits, so the smallest drift in a coordinate changes the result.
            // Multiplying after each xor makes order count too: equal scenes must also list their
            // objects in the same order.
            hash ^= std::bit_cast<std::uint32_t>(f);
            hash *= 1099511628211ull;
        }
    };
    std::vector<BallHolderController*> contestants;
    app_->scene().FindObjectsOfType(contestants, true);
    for (auto* c : contestants) mix(c->transform().position());
    std::vector<SnowBall*> balls;
    app_->scene().FindObjectsOfType(balls, true);
    for (auto* b : balls) mix(b->transform().position());
    return hash;
}

}  // namespace match_fixture
