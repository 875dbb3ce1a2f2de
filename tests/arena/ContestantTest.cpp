/*
 * Checks the rules of one contestant in a match scene: speed and shooting by ball size, movement
 * from input, growth by kills, rescue and death, and the head-butt. The ball tests use Holder,
 * which plays the match up to Game and waits for the player's first ball; the others add their own
 * contestants at chosen places. Events and steps are mostly fired by hand, and frames are then run
 * so that their effects show before they are read.
 */
#include <gtest/gtest.h>

#include <optional>

#include "arena/BallHolderController.h"
#include "arena/PlayerHead.h"
#include "arena/SnowBall.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/arena/MatchFixture.h"

using engine::Vec3;
using match_fixture::MatchScene;

namespace {
// A contestant holding a ball of `size` (or the ball as it was made), standing on the field of a
// match scene in Game.
struct Holder {
    MatchScene m{{.enemyNum = 1}};
    BallHolderController* c = nullptr;
    SnowBall* ball = nullptr;

    // Opponents are frozen and the player's input is switched off before the wait, so nothing
    // steers anyone while the ball appears. If none comes within two seconds, ball stays null,
    // which is why each test asserts it first. With nullopt the ball keeps the size it was made
    // with.
    explicit Holder(std::optional<float> size) {
        m.ReachGame();
        m.FreezeOpponents();
        c = &m.player();
        c->GetComponent<match_fixture::ScriptedInput>()->enabled = false;
        m.RunUntil([this] { return c->heldBall() != nullptr; }, 2);
        ball = c->heldBall();
        if (ball && size) ball->Size = *size;
    }
};
}  // namespace

// The factor falls from 2 towards 1 as the ball grows: 2 at size 0, 1.1 at 1.8, about 1 at 100.
// Crash makes the holder let go, and empty hands count like a ball of size 0.
TEST(Contestant, SpeedFactorFollowsTheHeldBall) {
    Holder h(1.8f);
    ASSERT_NE(h.ball, nullptr);
    EXPECT_NEAR(h.c->SpeedFactor(), 1.1f, 1e-5f);
    h.ball->Size = 0;
    EXPECT_FLOAT_EQ(h.c->SpeedFactor(), 2.0f);
    h.ball->Size = 100;
    EXPECT_NEAR(h.c->SpeedFactor(), 1.0f, 0.01f);
    h.ball->Crash();
    EXPECT_EQ(h.c->heldBall(), nullptr);
    EXPECT_FLOAT_EQ(h.c->SpeedFactor(), 2.0f);
}

// The threshold is inclusive: 0.59 is refused and 0.6 goes. Shoot checks it itself, so calling it
// too early leaves the ball in hand.
TEST(Contestant, FirstBallIsShootableAndTheThresholdIsPointSix) {
    Holder h(std::nullopt);
    ASSERT_NE(h.ball, nullptr);
    EXPECT_NEAR(h.ball->Size, 0.6f, 1e-3f) << "the first ball is made at the threshold";
    EXPECT_TRUE(h.c->CanShoot());
    h.ball->Size = 0.59f;
    EXPECT_FALSE(h.c->CanShoot());
    h.c->Shoot(false);
    EXPECT_EQ(h.c->heldBall(), h.ball) << "a ball below 0.6 stays held";
    h.ball->Size = 0.6f;
    h.c->Shoot(false);
    EXPECT_EQ(h.c->heldBall(), nullptr);
    // The shot ball outlives its release, so it can still be read here; its acceleration direction
    // has about unit length.
    EXPECT_FLOAT_EQ(h.ball->SizeUpRatio, 0.3f);
    EXPECT_GT(engine::Magnitude(h.ball->AccelDirection), 0.99f);
    EXPECT_TRUE(h.m.RunUntil([&] { return h.c->heldBall() != nullptr; }, 1.0))
        << "a new ball follows the shot; standing " << h.c->isStanding() << " at y " << h.c->transform().position().y;
}

// Shaping lowers x from 0.707 to about 0.5 and leaves z alone, so the two axes are not treated
// alike.
TEST(Contestant, ShapedDiagonalInputMovesAlongTheShapedVector) {
    const Vec3 shaped = BallHolderController::ShapeInput({0.707f, 0, 0.707f});
    EXPECT_NEAR(shaped.x, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(shaped.z, 0.707f);

    MatchScene m({.enemyNum = 1});
    BallHolderController& c = m.AddContestant({0, 0, 0});
    auto& input = c.gameObject().AddComponent<match_fixture::ScriptedInput>(m.arenaSlot());
    input.enabled = false;
    c.SetInput(&input);
    c.MoveSensitivity = 0.1f;
    c.RotateSensitivity = 1;
    m.h().Frames(1);
    input.SetDirection({0.707f, 0, 0.707f});
    // The position is read right before a single PhysicsStep called by hand, so the difference is
    // exactly one step: about 0.1 along x and 0.141 along z.
    const Vec3 before = c.transform().position();
    c.PhysicsStep();
    const Vec3 moved = c.transform().position() - before;
    // No ball: speed factor 2; scale 1.
    EXPECT_NEAR(moved.x, 0.5f * 2 * 0.1f, 1e-3f);
    EXPECT_NEAR(moved.z, 0.707f * 2 * 0.1f, 1e-3f);
}

TEST(Contestant, KillGrowthAddsPointFortyFivePerVictimKillPlusOne) {
    MatchScene m({.enemyNum = 1, .autoFlow = false});
    BallHolderController& killer = m.AddContestant({0, 0, 0});
    m.h().Frames(1);
    killer.OnKillPlayer.OnNext(0);
    killer.OnKillPlayer.OnNext(0);
    // Lets the growth of the first two kills finish, so that it does not leak into the difference
    // measured next.
    m.h().Seconds(0.5);
    ASSERT_EQ(killer.killCount(), 2);
    const float before = killer.transform().localScale().x;
    // The value sent is the victim's own kill count: 0.45 * (3 + 1) = 1.8. The killer's two
    // earlier kills do not enter into it, and its count still rises by just one.
    killer.OnKillPlayer.OnNext(3);
    m.h().Seconds(0.5);
    EXPECT_NEAR(killer.transform().localScale().x - before, 1.8f, 1e-4f);
    EXPECT_EQ(killer.killCount(), 3);
}

TEST(Contestant, RescueLiftsToTheMiddleAndKeepsTheLastHitterWhoIsCreditedLater) {
    MatchScene m({.enemyNum = 1, .autoFlow = false});
    BallHolderController& victim = m.AddContestant({-3, 0, -3});
    victim.PlayerName = "Player";
    BallHolderController& hitter = m.AddContestant({3, 0, 3});
    hitter.PlayerName = "Hitter";
    // One life pays for one rescue: the first entry spends it and lifts the victim, the second
    // finds none left and kills.
    victim.LifeCount = 1;
    victim.OnHitByPlayer({0, 0, 0}, hitter);
    std::vector<KillReport> reports;
    auto sub = BallHolderController::OnKillReport().Subscribe([&](const KillReport& r) { reports.push_back(r); });

    // Starts below the field and off centre on both axes, so that ending near (0, 4, 0) proves the
    // lift moves sideways as well as up.
    victim.transform().SetPosition({5, -11, 5});
    victim.EnterDeadArea();
    EXPECT_TRUE(victim.isRescued());
    EXPECT_EQ(victim.LifeCount, 0);
    m.h().Seconds(2.34);
    const Vec3 p = victim.transform().position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 4, 0.2f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_FALSE(victim.isRescued());
    EXPECT_FALSE(victim.isDead());
    EXPECT_EQ(victim.lastBlowPlayer(), &hitter);

    victim.EnterDeadArea();
    EXPECT_TRUE(victim.isDead());
    EXPECT_EQ(hitter.killCount(), 1);
    // Two entries but one report, so the rescue sent none. The report's kill count already
    // includes this kill.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].killer, "Hitter");
    EXPECT_EQ(reports[0].victim, "Player");
    EXPECT_EQ(reports[0].killCount, 1);
    victim.EnterDeadArea();
    EXPECT_EQ(hitter.killCount(), 1) << "a second entry while dead changes nothing";
}

TEST(Contestant, HeadButtPushesTheVictimAndTheAttackerRecoils) {
    MatchScene m({.enemyNum = 1});
    BallHolderController& a = m.AddContestant({0, 0, 0});
    BallHolderController& b = m.AddContestant({0, 0, 2});
    // With no rotation the attacker faces +z, straight at the victim two units ahead, so the push
    // shows up in z.
    a.transform().SetRotation(engine::IdentityQuat());
    m.h().Frames(1);
    const Vec3 push = PlayerHead::PushOf(a, b);
    EXPECT_NEAR(engine::Magnitude(push), 550.0f, 1e-2f);
    EXPECT_GT(push.z, 0);

    // The head meets the victim's body: the victim flies off, the attacker is thrown back as hard,
    // and the victim remembers who hit it.
    PlayerHead* head = a.GetComponentInChildren<PlayerHead>(true);
    ASSERT_NE(head, nullptr);
    // Both bodies must be at rest here, or the velocities read later could not be put down to the
    // head-butt.
    ASSERT_LT(engine::Magnitude(a.rigid()->velocity()) + engine::Magnitude(b.rigid()->velocity()), 0.1f)
        << "nothing has hit anyone yet";
    ASSERT_EQ(b.lastBlowPlayer(), nullptr);
    // Calls the trigger directly instead of moving the bodies together, which fixes the moment of
    // contact; the frame after it lets physics turn the push into velocity.
    head->OnTriggerEnter(*b.GetComponent<engine::CapsuleCollider>());
    m.h().Frames(1);
    const Vec3 victim = b.rigid()->velocity();
    const Vec3 attacker = a.rigid()->velocity();
    EXPECT_GT(victim.z, 5.0f) << "pushed along the head-butt";
    EXPECT_LT(attacker.z, -5.0f) << "the attacker recoils";
    EXPECT_NEAR(attacker.z, -victim.z, 0.5f) << "as hard as the push";
    EXPECT_EQ(b.lastBlowPlayer(), &a);
}
