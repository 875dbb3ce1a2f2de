// The real PlayerStateController through one match: it takes the ladder rank and a name at Matching,
// releases and arms the player at the countdown, clears the extra lives after the result, parks the
// player again on the way back, and turns the contestant's moments into vibration requests.
#include <gtest/gtest.h>

#include <vector>

#include "arena/PlayerStateController.h"
#include "engine/physics/Rigidbody.h"
#include "tests/arena/MatchFixture.h"

using match_fixture::MatchScene;
using S = StateManager;
using Vibration = PlayerStateController::Vibration;

TEST(PlayerStateController, CarriesThePlayerThroughAMatch) {
    MatchScene m({.enemyNum = 1, .autoFlow = false});
    BallHolderController& p = m.player();
    ASSERT_NE(p.GetComponent<PlayerStateController>(), nullptr);
    p.PlayerName.clear();
    ScoreManager::Instance()->RPRank = 17;
    m.h().Frames(3);
    ASSERT_EQ(S::current, &S::Title);
    EXPECT_TRUE(p.rigid()->isKinematic) << "parked on the title";

    m.states().ShiftTo(S::Matching);
    EXPECT_EQ(p.Rank, 17);
    EXPECT_FALSE(p.PlayerName.empty()) << "a nameless player is given a numbered name";

    m.states().ShiftTo(S::CountDown);
    EXPECT_FALSE(p.rigid()->isKinematic);
    m.h().Seconds(1);
    EXPECT_NE(p.heldBall(), nullptr) << "armed with a snowball";
    EXPECT_EQ(p.transform().parent(), &m.rules().transform());

    p.LifeCount = 2;
    m.states().ShiftTo(S::Game);
    m.states().ShiftTo(S::Success);
    m.states().ShiftTo(S::Result);
    EXPECT_EQ(p.LifeCount, 2);
    m.states().ShiftTo(S::Back);
    EXPECT_EQ(p.LifeCount, 0) << "extra lives end with the result";
    EXPECT_TRUE(p.rigid()->isKinematic) << "parked again after the match";
}

TEST(PlayerStateController, TurnsTheContestantsMomentsIntoVibrations) {
    MatchScene m({.enemyNum = 1, .autoFlow = false});
    BallHolderController& p = m.player();
    std::vector<Vibration> felt;
    engine::Subscription sub = p.GetComponent<PlayerStateController>()->OnVibrate.Subscribe([&](Vibration v) { felt.push_back(v); });
    p.OnJumping.OnNext({0, 0, 1000});
    p.OnJumping.OnNext({0, 2000, 0});
    p.OnJumping.OnNext({3001, 0, 0});
    p.OnHitSnowballToPlayer.OnNext();
    p.OnHitSnowballToSnowball.OnNext();
    p.OnDead.OnNext();
    EXPECT_EQ(felt, (std::vector<Vibration>{Vibration::ImpactLight, Vibration::ImpactMedium, Vibration::ImpactHeavy,
                                            Vibration::ImpactHeavy, Vibration::ImpactLight,
                                            Vibration::NotificationFailure}));
}

// The winner keeps the win: once Success starts it can no longer fall or die while the field
// breaks on, through Result; the next countdown makes it mortal again.
TEST(PlayerStateController, TheCrownedWinnerCannotFallOrDieUntilTheNextMatch) {
    MatchScene m({.enemyNum = 1, .autoFlow = false});
    BallHolderController& p = m.player();
    m.h().Frames(3);
    for (S::State* s : {&S::Matching, &S::CountDown, &S::Game}) m.states().ShiftTo(*s);
    m.h().Seconds(1);
    int deaths = 0;
    engine::Subscription sub = p.OnDead.Subscribe([&] { ++deaths; });

    m.states().ShiftTo(S::Success);
    EXPECT_TRUE(p.isCrowned());
    p.transform().SetPosition({40, 0.5f, 0});  // over open sea, as if its part had fallen away
    m.h().Seconds(2);
    EXPECT_NEAR(p.transform().position().y, 0.5f, 0.05f) << "held where it stands";
    p.EnterDeadArea();
    m.states().ShiftTo(S::Result);
    m.h().Seconds(2);
    p.EnterDeadArea();
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(p.isDead());

    for (S::State* s : {&S::Back, &S::Matching, &S::CountDown}) m.states().ShiftTo(*s);
    EXPECT_FALSE(p.isCrowned());
    p.EnterDeadArea();
    EXPECT_EQ(deaths, 1) << "mortal again in the next match";
}
