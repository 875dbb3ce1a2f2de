#include <gtest/gtest.h>

#include "ai/AIControllerAttackPlayer.h"
#include "ai/AIControllerStay.h"
#include "ai/AIInputWrapper.h"
#include "tests/ai/AiFixture.h"

namespace {

using ai_test::AiScene;
using Type = AIInputWrapper::AiType;
using engine::Vec3;

AIInputWrapper& WrapperOf(BallHolderController& c) { return *c.GetComponent<AIInputWrapper>(); }

TEST(AIInputWrapper, StartsHuntingAndChangeAIInstallsTheNamedControllerOrKeepsTheCurrentOne) {
    AiScene s;
    s.AddWideGround();
    AIInputWrapper& w = WrapperOf(s.AddOpponent<AIInputWrapper>({5, 0, 5}));
    s.h().Frames(1);
    EXPECT_NE(dynamic_cast<AIControllerAttackPlayer*>(w.ai()), nullptr) << "every opponent starts hunting";

    w.ChangeAI(Type::Stay);
    EXPECT_NE(dynamic_cast<AIControllerStay*>(w.ai()), nullptr);
    w.ChangeAI(Type::RandomWalk);
    EXPECT_EQ(typeid(*w.ai()), typeid(AIControllerRandomWalk));
    w.ChangeAI(Type::Random);
    EXPECT_NE(dynamic_cast<AIControllerAttackPlayer*>(w.ai()), nullptr) << "Random means AttackPlayer";

    // An unknown value keeps the controller and only runs Init again: a new interval, same timer.
    AIControllerRandomWalk* current = w.ai();
    current->timer = 0.42f;
    current->UpdateIntervalTime = 99;
    w.ChangeAI(static_cast<Type>(7));
    EXPECT_EQ(w.ai(), current);
    EXPECT_FLOAT_EQ(current->timer, 0.42f);
    EXPECT_GE(current->UpdateIntervalTime, 1.0f);
    EXPECT_LE(current->UpdateIntervalTime, 2.5f);

    // A fresh controller starts from a zero timer.
    w.ChangeAI(Type::AttackPlayer);
    EXPECT_NE(w.ai(), current);
    EXPECT_FLOAT_EQ(w.ai()->timer, 0);
}

// The attack-player controller's re-decision with a small ball, the player `distance` units away
// along x: nearer than 3 it backs away (Direction points away from the player), else it wanders.
TEST(AIControllerAttackPlayer, FleesAt2_9UnitsAndWandersAt3) {
    for (float distance : {2.9f, 3.0f}) {
        SCOPED_TRACE(distance);
        AiScene s;
        s.AddWideGround();
        s.player().transform().SetPosition({-distance, 0, 0});
        BallHolderController& c = s.AddOpponent<AIInputWrapper>({0, 0, 0});
        AIInputWrapper& w = WrapperOf(c);
        s.GiveBall(c, 0.6f);
        int away = 0;
        for (int trial = 0; trial < 40; ++trial) {
            w.ai()->timer = w.ai()->UpdateIntervalTime;  // re-decide in the next frame
            s.h().Frames(1);
            const float interval = w.ai()->UpdateIntervalTime;
            if (distance < 3) {
                EXPECT_GE(interval, 1.0f);
                EXPECT_GT(w.Direction().x, 0.9f) << "backs away, with a little jitter";
                EXPECT_NEAR(engine::Magnitude(w.Direction()), 1, 1e-4) << "the setter limits the length";
            } else {
                EXPECT_GE(interval, 0.7f);
                const float strength = engine::Magnitude(w.Direction());
                EXPECT_GE(strength, 0.2f - 1e-4);
                EXPECT_LE(strength, 1.0f + 1e-4);
            }
            if (w.Direction().x > 0.9f) ++away;
        }
        if (distance >= 3) {
            EXPECT_LT(away, 40) << "a wanderer heads every way";
        }
    }
}

// The front near probe finds no ground and only the left one does: a random quarter turn, then a
// further +5°, in one frame; the re-decision timer starts over.
TEST(AIControllerRandomWalk, QuarterTurnPlusFiveDegreesInOneFrame) {
    AiScene s;
    s.AddGround({-3, 0, 2}, {2, 1, 2});  // under the left near probe only
    AIInputWrapper& w = WrapperOf(s.AddOpponent<AIInputWrapper>({0, 0, 0}));
    s.h().Frames(2);
    w.ChangeAI(Type::RandomWalk);
    w.SetDirection({0, 0, 0.5f});
    w.ai()->timer = 0.5f;
    w.ai()->UpdateIntervalTime = 2;
    s.h().Frames(1);

    const float c5 = std::cos(5 * engine::kDeg2Rad), s5 = std::sin(5 * engine::kDeg2Rad);
    const Vec3 left = Vec3{-c5, 0, s5} * 0.5f;   // (−1, 0, 0) turned +5°
    const Vec3 right = Vec3{c5, 0, -s5} * 0.5f;  // (1, 0, 0) turned +5°
    const Vec3 d = w.Direction();
    EXPECT_TRUE(engine::Distance(d, left) < 1e-4 || engine::Distance(d, right) < 1e-4) << d.x << " " << d.z;
    EXPECT_FLOAT_EQ(w.ai()->timer, 0);
}

TEST(AIControllerRandomWalk, OverAGapTheFarRingTurnsAQuarterWhenItFindsNothing) {
    AiScene s;  // no ground at all
    AIInputWrapper& w = WrapperOf(s.AddOpponent<AIInputWrapper>({0, 0, 0}));
    s.h().Frames(2);
    w.ChangeAI(Type::RandomWalk);
    w.SetDirection({0, 0, 1});
    s.h().Frames(1);
    EXPECT_NEAR(w.Direction().x, 1, 1e-5) << "+90° turns forward towards right";
    EXPECT_NEAR(w.Direction().z, 0, 1e-5);
}

// Each row: the configuration's AI rule and whether a hunting opponent with a big ball, facing the
// player, shoots within three seconds.
struct RuleCase {
    const char* config;
    bool shoots;
};
class AiRule : public testing::TestWithParam<RuleCase> {};

TEST_P(AiRule, DecidesWhenShootingIsConsidered) {
    AiScene s;
    if (*GetParam().config) s.LoadConfig(GetParam().config);
    s.AddWideGround();
    s.player().transform().SetPosition({0, 0, 6});
    BallHolderController& c = s.AddOpponent<AIInputWrapper>({0, 0, 0});
    SnowBall& ball = s.GiveBall(c, 3);
    AIInputWrapper& w = WrapperOf(c);
    w.ai()->timer = 0;
    w.ai()->UpdateIntervalTime = 1;
    bool shot = false;
    for (int i = 0; i < 180 && !shot; ++i) {
        s.h().Frames(1);
        shot = c.heldBall() != &ball;
    }
    EXPECT_EQ(shot, GetParam().shoots);
}
INSTANTIATE_TEST_SUITE_P(Rules, AiRule,
                         testing::Values(RuleCase{"", true}, RuleCase{R"("aiRule":0)", false},
                                         RuleCase{R"("aiRule":1)", true}, RuleCase{R"("aiRule":2)", true},
                                         RuleCase{R"("aiRule":3)", false}));

TEST(AiRule, Rule2ConsidersShootingEveryFrameAndRedrawsTheInterval) {
    AiScene s;
    s.LoadConfig(R"("aiRule":2)");
    s.AddWideGround();
    s.player().transform().SetPosition({0, 0, -6});  // behind: never shoots
    BallHolderController& c = s.AddOpponent<AIInputWrapper>({0, 0, 0});
    s.GiveBall(c, 3);
    AIInputWrapper& w = WrapperOf(c);
    for (int i = 0; i < 10; ++i) {
        w.ai()->UpdateIntervalTime = 50;  // no re-decision
        s.h().Frames(1);
        EXPECT_GE(w.ai()->UpdateIntervalTime, 1.0f);
        EXPECT_LE(w.ai()->UpdateIntervalTime, 2.5f);
    }
    EXPECT_NE(c.heldBall(), nullptr);
}

// The attack angle is a strict bound: a dot product equal to it does not shoot.
struct AngleCase {
    float minAttackAngle;
    Vec3 player;
    bool shoots;
};
class AttackAngle : public testing::TestWithParam<AngleCase> {};

TEST_P(AttackAngle, ShootsOnlyWhenTheDotProductExceedsIt) {
    AiScene s;
    s.LoadConfig(R"("aiRule":2,"minAttackAngle":)" + std::to_string(GetParam().minAttackAngle));
    s.AddWideGround();
    s.player().transform().SetPosition(GetParam().player);
    BallHolderController& c = s.AddOpponent<AIInputWrapper>({0, 0, 0});
    SnowBall& ball = s.GiveBall(c, 3);
    s.h().Frames(3);
    EXPECT_EQ(c.heldBall() != &ball, GetParam().shoots);
}
INSTANTIATE_TEST_SUITE_P(Bounds, AttackAngle,
                         testing::Values(AngleCase{0, {3, 0, 0}, false}, AngleCase{0, {3, 0, 0.05f}, true},
                                         AngleCase{1, {0, 0, 4}, false}, AngleCase{0.9f, {0, 0, 4}, true}));

TEST(AIControllerStay, KeepsStillAndNeverShoots) {
    AiScene s;
    s.LoadConfig(R"("aiRule":2,"minAttackAngle":-1)");
    s.AddWideGround();
    s.player().transform().SetPosition({0, 0, 4});
    BallHolderController& c = s.AddOpponent<AIInputWrapper>({0, 0, 0});
    SnowBall& ball = s.GiveBall(c, 3);
    AIInputWrapper& w = WrapperOf(c);
    w.ChangeAI(Type::Stay);
    for (int i = 0; i < 180; ++i) {
        w.SetDirection({1, 0, 0});
        s.h().Frames(1);
        ASSERT_EQ(w.Direction(), engine::vec3::zero);
    }
    EXPECT_EQ(c.heldBall(), &ball);
}

}  // namespace
