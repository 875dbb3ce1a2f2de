// Ski trails between matches: the trails that go back to the pool at the end of a result are no
// longer the player's, so the player's cast-off at the next start cannot cut an opponent's trail
// rented from the pool since.
#include <gtest/gtest.h>

#include "arena/Model.h"
#include "arena/TrailForPool.h"
#include "tests/arena/MatchFixture.h"

using match_fixture::MatchScene;
using S = StateManager;

TEST(Trails, ATrailBackInThePoolIsNoLongerTheModelsToCut) {
    MatchScene m({.enemyNum = 1, .autoFlow = false});
    engine::Scene& scene = m.h().scene();
    engine::GameObject& figure = scene.CreateGameObject("Figure");
    engine::GameObject& ski = scene.CreateGameObject("Ski", &figure.transform());
    Model& model = figure.AddComponent<Model>();
    model.trailPool = &m.pools().wheelTrailPool();
    model.trailAnchors = {engine::WeakRef<engine::GameObject>(ski)};
    model.RegisterController(m.player());
    model.SetColor({1, 0, 0, 1});
    m.h().Frames(3);
    ASSERT_EQ(model.trails.size(), 1u);
    TrailForPool* worn = model.trails[0].Get();
    ASSERT_NE(worn, nullptr);

    for (S::State* s : {&S::Matching, &S::CountDown, &S::Game, &S::Success, &S::Result, &S::Back}) m.states().ShiftTo(*s);
    EXPECT_FALSE(worn->gameObject().activeSelf()) << "back in the pool after the result";

    // An opponent rents the same trail for its own anchor.
    TrailForPool::Pool& pool = m.pools().wheelTrailPool();
    engine::GameObject& opponentSki = scene.CreateGameObject("OpponentSki");
    TrailForPool* rented = nullptr;
    for (int i = 0; i < 64 && rented != worn; ++i) rented = &pool.Rent();
    ASSERT_EQ(rented, worn) << "the pool hands the trail out again";
    rented->Init(5, &opponentSki, &pool);

    model.CastOffTrail();  // the player's cast-off as the next match starts
    EXPECT_EQ(rented->target.Get(), &opponentSki) << "the opponent's trail is still attached";
    ASSERT_EQ(model.trails.size(), 1u);
    EXPECT_NE(model.trails[0].Get(), rented) << "the player wears a fresh trail of its own";
}
