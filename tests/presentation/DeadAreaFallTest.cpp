// The player falls off the built field into the dead area through its own colliders and triggers
// (the body and its trigger capsule meet the dead area in the same physics step): a fall with a
// life in hand is a rescue, never also a death, and a later fall without one is a death.
#include <gtest/gtest.h>

#include "arena/BallHolderController.h"
#include "arena/GameRuleController.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "flow/StateManager.h"
#include "tests/presentation/PlayingGame.h"

namespace {

// Puts the player in the air well outside the field, so it drops straight into the dead area.
void DropOffTheField(BallHolderController& player) {
    player.transform().SetPosition({30, 1, 30});
    if (auto* body = player.rigid()) body->SetVelocity({0, 0, 0});
}

}  // namespace

TEST(DeadAreaFall, OneFallSpendsOneLifeAndTheRescueIsNeverADeath) {
    testing_support::PlayingGame game(5, /*quietOpponent=*/true);
    ASSERT_TRUE(game.ok()) << game.error();
    BallHolderController& player = game.player();
    engine::LogCapture log;
    int deaths = 0;
    auto dead = player.OnDead.Subscribe([&] { ++deaths; });

    player.LifeCount = 2;
    DropOffTheField(player);
    ASSERT_TRUE(game.RunUntil([&] { return player.isRescued(); }, 5)) << "the fall never reached the dead area";
    game.Frames(10);  // the steps in which the other trigger, and the body sinking on, meet it too
    EXPECT_EQ(player.LifeCount, 1) << "one fall spends one life";
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(log.Count("enter dead area name:" + player.gameObject().name), 1u);

    ASSERT_TRUE(game.RunUntil([&] { return !player.isRescued(); }, 5));
    EXPECT_FALSE(player.isDead());
    EXPECT_TRUE(StateManager::current == &StateManager::Game);

    player.LifeCount = 0;
    DropOffTheField(player);
    ASSERT_TRUE(game.RunUntil([&] { return player.isDead(); }, 5));
    game.Frames(10);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(log.Count("enter dead area name:" + player.gameObject().name), 2u);
}
