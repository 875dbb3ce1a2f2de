// A small scene for the AI tests: a physics world with ground slabs on the layer "FieldCollider",
// the snowball pool, the match rules with a kinematic human player, and opponents held in place
// (kinematic, never stepped) so that only their AI acts on them; the match's and the AI's services
// structs over them, as the game's composition root fills them. The game flow never runs (its
// manager is there, asleep), so balls are made whatever the state. A remote configuration can be
// served from a loopback server to set the AI rule and the attack angle.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ai/AiServices.h"
#include "arena/ArenaServices.h"
#include "arena/BallHolderController.h"
#include "arena/MatchServices.h"
#include "arena/SnowBall.h"
#include "config/GameConfig.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

class DebugUI;

namespace ai_test {

class AiScene {
public:
    // `progress` (none: a newcomer) must outlive the scene.
    explicit AiScene(PlayerProgress* progress = nullptr);
    ~AiScene();

    testing_support::HeadlessApp& h() { return *app_; }
    BallHolderController& player() { return *player_; }
    const AiServices& ai() const { return *ai_; }
    const MatchServices& match() const { return *match_; }

    // The debug panel, made the one whose level the opponents take.
    DebugUI& AddDebugPanel();

    // A slab whose top face is at height 0, centred at (x, z) with the given extents.
    void AddGround(engine::Vec3 center, engine::Vec3 size);
    // A wide slab under everything: every probe finds ground.
    void AddWideGround() { AddGround({0, 0, 0}, {200, 1, 200}); }
    // An opponent at `position` facing +z; its input component is added by `addInput`.
    template <class Input>
    BallHolderController& AddOpponent(engine::Vec3 position);
    // Gives the contestant a held ball of `size` (waits for the ball making).
    SnowBall& GiveBall(BallHolderController& c, float size);
    // Serves a configuration with these members and waits until it is loaded.
    void LoadConfig(const std::string& members);

private:
    BallHolderController& AddContestant(bool isPlayer, engine::Vec3 position,
                                        std::function<ISnowBallInput&(engine::GameObject&)> addInput);

    testing_support::TempDir data_;
    std::unique_ptr<testing_support::HeadlessApp> app_;
    std::optional<testing_support::LoopbackHttpServer> server_;
    std::optional<GameConfig> config_;
    std::optional<MatchServices> match_;
    std::optional<ArenaServices> arena_;
    std::optional<AiServices> ai_;
    BallHolderController* player_ = nullptr;
};

template <class Input>
BallHolderController& AiScene::AddOpponent(engine::Vec3 position) {
    return AddContestant(false, position, [this](engine::GameObject& g) -> ISnowBallInput& { return g.AddComponent<Input>(*ai_); });
}

}  // namespace ai_test
