#include <gtest/gtest.h>

#include <cmath>

#include "arena/BallHolderController.h"
#include "arena/SnowBall.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/arena/MatchFixture.h"

using Clash = SnowBall::Clash;
using match_fixture::MatchScene;

struct ClashCase {
    bool bounce;
    float a, b;
    Clash forA, forB;
};

class SnowBallClash : public ::testing::TestWithParam<ClashCase> {};

TEST_P(SnowBallClash, BothSidesFollowTheTable) {
    const ClashCase& c = GetParam();
    EXPECT_EQ(SnowBall::ClashWith(c.a, c.b, c.bounce), c.forA);
    EXPECT_EQ(SnowBall::ClashWith(c.b, c.a, c.bounce), c.forB);
}

INSTANTIATE_TEST_SUITE_P(Table, SnowBallClash,
                         ::testing::Values(ClashCase{true, 1.0f, 1.6f, Clash::Destroyed, Clash::Unaffected},
                                           ClashCase{true, 1.0f, 1.4f, Clash::Bounce, Clash::Bounce},
                                           ClashCase{true, 1.0f, 1.5f, Clash::Bounce, Clash::Bounce},
                                           ClashCase{false, 1.0f, 1.15f, Clash::Destroyed, Clash::Destroyed},
                                           ClashCase{false, 1.0f, 1.3f, Clash::Destroyed, Clash::Unaffected},
                                           ClashCase{false, 1.0f, 1.0f, Clash::Destroyed, Clash::Destroyed}));

TEST(SnowBall, GrowsWithTheSquareRootOfDistance) {
    float size = 1;
    for (int i = 0; i < 1000; ++i) size = SnowBall::Grown(size, 0.3f, 0.01f);
    EXPECT_NEAR(size, std::sqrt(1.1f * 1.1f + 6.0f) - 0.1f, 0.01f);
    EXPECT_NEAR(size, 2.6f, 0.02f);
}

namespace {
// The player's first ball, set to size 1 and shot in Game with the opponents frozen; none if no
// ball came.
SnowBall* ShootASizeOneBall(MatchScene& m) {
    m.ReachGame();
    m.FreezeOpponents();
    BallHolderController& c = m.player();
    if (!m.RunUntil([&] { return c.heldBall() != nullptr; }, 2)) return nullptr;
    SnowBall* ball = c.heldBall();
    ball->Size = 1;
    c.Shoot(false);
    return ball;
}
}  // namespace

TEST(SnowBall, AShotBallRollsAndGrowsAtTheShotRate) {
    MatchScene m({.enemyNum = 1});
    SnowBall* ball = ShootASizeOneBall(m);
    ASSERT_NE(ball, nullptr);
    const engine::Vec3 start = ball->transform().position();
    // 0.28 per step: about 10 units in 36 steps.
    for (int i = 0; i < 36 && ball->gameObject().activeInHierarchy(); ++i) m.h().app().StepFrame(0.02);
    const float travelled = engine::Distance(start, ball->transform().position());
    ASSERT_GT(travelled, 9.0f);
    EXPECT_NEAR(ball->Size, std::sqrt(1.1f * 1.1f + 0.6f * travelled) - 0.1f, 0.05f);
}

// A shot ball that has left the field drops towards the sea at the size it had: it no longer swells
// over the view on its way down.
TEST(SnowBall, AFallingBallStopsGrowing) {
    MatchScene m({.enemyNum = 1});
    SnowBall* ball = ShootASizeOneBall(m);
    ASSERT_NE(ball, nullptr);
    ball->outOfPlayRadius = 1000;  // followed all the way down
    ball->transform().SetPosition({40, 0.5f, 40});  // past the edge, over open sea
    float sizeWhenFalling = -1;
    for (int i = 0; i < 50 && ball->gameObject().activeInHierarchy(); ++i) {
        m.h().app().StepFrame(0.02);
        if (sizeWhenFalling < 0 && ball->rigid()->velocity().y < -1.0f) sizeWhenFalling = ball->Size;
    }
    ASSERT_GT(sizeWhenFalling, 0) << "the ball falls";
    EXPECT_LT(ball->transform().position().y, -2.0f);
    EXPECT_FLOAT_EQ(ball->Size, sizeWhenFalling) << "no growth while falling";
    EXPECT_LT(ball->Size, 1.5f);
}

struct OutOfPlayCase {
    engine::Vec3 position, direction;
    bool out;
};

class SnowBallOutOfPlay : public ::testing::TestWithParam<OutOfPlayCase> {};

TEST_P(SnowBallOutOfPlay, OnlyFarAndHeadingOut) {
    const OutOfPlayCase& c = GetParam();
    EXPECT_EQ(SnowBall::OutOfPlay(c.position, c.direction, 30), c.out);
}

INSTANTIATE_TEST_SUITE_P(Table, SnowBallOutOfPlay,
                         ::testing::Values(OutOfPlayCase{{29, 0, 0}, {1, 0, 0}, false},      // not far enough yet
                                           OutOfPlayCase{{22, 0, 22}, {1, 0, 0}, true},      // far, heading out
                                           OutOfPlayCase{{22, 40, -22}, {0, 1, -1}, true},   // height does not count
                                           OutOfPlayCase{{0, -5, 31}, {0.1f, 0, -1}, false}, // on its way back
                                           OutOfPlayCase{{0, 0, 31}, {1, 0, 0}, false},      // passing by
                                           OutOfPlayCase{{0, 0, 31}, {0, 0, 0}, false}));    // not shot

// Far out and heading away, a shot ball goes back to its pool and its holder is told; one on its way
// back keeps flying.
TEST(SnowBall, AShotBallFarOutHeadingAwayGoesBackToItsPool) {
    for (const bool headingOut : {true, false}) {
        MatchScene m({.enemyNum = 1});
        SnowBall* ball = ShootASizeOneBall(m);
        ASSERT_NE(ball, nullptr);
        const engine::Vec3 out = engine::Normalized(engine::Vec3{ball->AccelDirection.x, 0, ball->AccelDirection.z});
        ball->transform().SetPosition(out * (headingOut ? 35.0f : -35.0f) + engine::Vec3{0, 3, 0});
        const std::size_t flying = m.rules().CurrentBalls().size();
        m.h().app().StepFrame(0.02);
        EXPECT_EQ(ball->gameObject().activeInHierarchy(), !headingOut) << "heading out: " << headingOut;
        EXPECT_EQ(m.rules().CurrentBalls().size(), headingOut ? flying - 1 : flying);
    }
}

TEST(SnowBall, ASmallBallCrashesWithoutPushing) {
    MatchScene m({.enemyNum = 1});
    m.ReachGame();
    m.FreezeOpponents();
    BallHolderController& shooter = m.player();
    ASSERT_TRUE(m.RunUntil([&] { return shooter.heldBall() != nullptr; }, 2));
    BallHolderController& victim = m.AddContestant({20, 0, 20});
    m.h().Frames(1);
    int hitsToPlayer = 0;
    auto sub = shooter.OnHitSnowballToPlayer.Subscribe([&] { ++hitsToPlayer; });
    int jumps = 0;
    auto jumpSub = victim.OnJumping.Subscribe([&] { ++jumps; });
    SnowBall* ball = shooter.heldBall();
    ball->Size = 0.3f;
    const engine::Vec3 before = victim.rigid() ? victim.transform().position() : engine::Vec3{};
    // The contact as the physics world reports it to the ball.
    engine::Collision contact{victim.gameObject(), *victim.GetComponent<engine::CapsuleCollider>(), {}, {}};
    ball->OnCollisionEnter(contact);
    m.h().Frames(2);
    EXPECT_EQ(hitsToPlayer, 1);
    EXPECT_EQ(jumps, 0);
    EXPECT_EQ(victim.lastBlowPlayer(), nullptr);
    EXPECT_NEAR(victim.transform().position().y, before.y, 0.05f);
    EXPECT_FALSE(ball->gameObject().activeInHierarchy());
}
