/*
 * Assembles the match and AI services over a headless scene and offers the steps the AI tests are
 * built from. The constructor makes the components first, gathers them in the services structs,
 * and only then binds them, because the structs refer to the very components that need them.
 * Contestants added later are bound as they are made. LoadConfig and AddDebugPanel alter the
 * services already in use, so they can be called after construction. The destructor takes the
 * scene down before the services its components were bound to.
 */
#include "tests/ai/AiFixture.h"


#include <gtest/gtest.h>

#include "ai/AiDifficultyTable.h"
#include "ai/DebugUI.h"
#include "arena/ArenaFactory.h"
#include "arena/FieldManager.h"
#include "arena/GameAudioManager.h"
#include "arena/PoolManager.h"
#include "arena/SettingManager.h"
#include "config/ConfigManager.h"
#include "config/Lang.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "flow/StateManager.h"
#include "arena/GameRuleController.h"
#include "storage/StorageReset.h"
#include "tests/support/StepUntil.h"

namespace ai_test {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vec3;

AiScene::AiScene(PlayerProgress* progress) {
    data_.UseAsDataDirectory();
    // Comes after the change of data folder, so that storage starts again from the new, empty one.
    ResetStorageState();
    engine::Log::SetQuiet(true);
    app_ = std::make_unique<testing_support::HeadlessApp>(7);
    Scene& scene = app_->scene();
    engine::Layers::Reset();
    // The layer table is shared by the process and was just cleared. AddGround looks this name up,
    // so it must be defined before any slab is made.
    engine::Layers::Define("FieldCollider");
    engine::PhysicsWorld::AttachTo(app_->app(), scene);
    engine::Http::AttachTo(app_->app());

    PoolDef pools;
    pools.snowball = [](Scene& s, Transform* p) -> GameObject& { return MakeSnowBall(s, p, SnowBallDef{}); };
    PoolManager& pool = scene.CreateGameObject("PoolManager").AddComponent<PoolManager>(std::move(pools));

    GameObject& flow = scene.CreateGameObject("StateManager");
    // Switched off before the component is added, so the flow manager is never part of an active
    // object.
    flow.SetActive(false);
    StateManager& states = flow.AddComponent<StateManager>();
    SettingManager& settings = scene.CreateGameObject("SettingManager").AddComponent<SettingManager>();
    GameAudioManager& audio = scene.CreateGameObject("GameAudioManager").AddComponent<GameAudioManager>();
    FieldManager& fields = scene.CreateGameObject("FieldManager").AddComponent<FieldManager>();
    // arena_ is still empty here, so AddContestant can't bind the player; that is made up for
    // below, once the services exist.
    player_ = &AddContestant(true, {0, 0, -40}, nullptr);  // out of the way unless a test moves it
    GameRuleController& rules = scene.CreateGameObject("GameRuleController").AddComponent<GameRuleController>();
    rules.player = player_;
    match_.emplace(Lang::Instance(), config_, settings, progress);
    arena_.emplace(ArenaServices{states, settings, audio, pool, fields, rules, *match_});
    ai_.emplace(AiServices{*arena_, AiDifficultyTable::Instance()});
    // Binding waits until arena_ is filled, and comes before the first frame, so that no component
    // is stepped without its services.
    pool.Bind(*arena_);
    fields.Bind(*arena_);
    rules.Bind(*arena_);
    player_->Bind(*arena_);
    app_->Frames(1);
}

AiScene::~AiScene() {
    // Reset by hand because the members would otherwise go in reverse order, the services before
    // the scene whose components use them. The physics world is shut down only when the scene has
    // gone.
    app_.reset();
    engine::PhysicsWorld::Shutdown();
    engine::Log::SetQuiet(false);
}

void AiScene::AddGround(Vec3 center, Vec3 size) {
    GameObject& g = app_->scene().CreateGameObject("Ground");
    g.layer = engine::Layers::NameToLayer("FieldCollider");
    g.transform().SetPosition(center);
    auto& box = g.AddComponent<engine::BoxCollider>();
    box.size = size;
    // Lowers the box by half its height so that its top face lies at the given centre's height:
    // with height 1 and centre 0 it reaches from -1 to 0.
    box.center = {0, -size.y * 0.5f, 0};
}

BallHolderController& AiScene::AddContestant(bool isPlayer, Vec3 position,
                                             std::function<ISnowBallInput&(GameObject&)> addInput) {
    ContestantBodyDef def;
    def.controller.isPlayer = isPlayer;
    def.addInput = std::move(addInput);
    BallHolderController& c = MakeContestant(app_->scene(), nullptr, def);
    if (arena_) c.Bind(*arena_);
    c.transform().SetPosition(position);
    c.transform().SetRotation(engine::IdentityQuat());
    // A kinematic body isn't moved by forces or gravity, so a contestant stays at the distance a
    // test has chosen.
    if (auto* body = c.rigid()) body->isKinematic = true;
    return c;
}

SnowBall& AiScene::GiveBall(BallHolderController& c, float size) {
    if (!c.heldBall()) c.SetSnowBall();
    // The ball isn't always in hand directly after SetSnowBall, so frames are stepped until it is,
    // 120 at the most. A contestant that already holds one keeps it and only its size changes.
    for (int i = 0; i < 120 && !c.heldBall(); ++i) app_->Frames(1);
    SnowBall& ball = *c.heldBall();
    ball.Size = size;
    return ball;
}

// `members` becomes the inside of the single variant, so it is written without outer braces, as in
// "userLabel":"A".
void AiScene::LoadConfig(const std::string& members) {
    server_.emplace();
    server_->SetDefault(testing_support::ScriptedResponse::Ok(R"({"configs":[{)" + members + "}]}"));
    auto& loader = app_->scene().CreateGameObject("ConfigManager").AddComponent<ConfigManager>();
    loader.configUrlTemplate = server_->Url("/config.json?v={0}&t={1}");
    if (!testing_support::StepUntil(app_->app(), [&] { return loader.configLoaded(); }, 30))
        ADD_FAILURE() << "the configuration did not arrive";
    // Filled only now, though match_ was built with this member while it was empty. ADD_FAILURE
    // above marks the test as failed but doesn't stop it, so this line runs after a timeout too.
    config_ = loader.GetConfig();
}

DebugUI& AiScene::AddDebugPanel() {
    DebugUI& panel = app_->scene().CreateGameObject("DebugUI").AddComponent<DebugUI>(ai_->difficulty);
    panel.Bind(*match_);
    // Opponents find their level through this pointer; a panel made without it would change
    // nothing for them.
    ai_->debug = &panel;
    return panel;
}

}  // namespace ai_test
