#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "arena/BreakablePart.h"
#include "arena/Field.h"
#include "arena/TrailForPool.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "tests/arena/MatchFixture.h"

using match_fixture::MatchScene;

class FieldBreaking : public ::testing::Test {
protected:
    void SetUp() override {
        field.timeOfOnePlay = 60;
        field.Bind(m.match());
        field.Reset();
    }
    // Frames of 1/60 s, each followed by one frame of the breaking mode; returns the game time
    // since the reset at which each index started breaking (−1: never).
    std::vector<float> Run(double seconds) {
        std::vector<float> started(field.BreakableParts.size(), -1);
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int f = 0; f < frames; ++f) {
            m.h().Frames(1);
            field.UpdateStatusForBreak();
            for (int i = 0; i < field.BreakablePartCount(); ++i)
                if (started[i] < 0 && field.GetPartByIndex(i)->breaked) started[i] = field.timer;
        }
        return started;
    }

    MatchScene m{{.enemyNum = 1, .autoFlow = false}};
    Field& field = m.field();
};

TEST_F(FieldBreaking, TenPartsBreakEverySixSecondsAndTheLastStays) {
    ASSERT_EQ(field.BreakablePartCount(), 10);
    EXPECT_FLOAT_EQ(field.breakPerTime, 6);
    const std::vector<float> started = Run(70);
    for (int k = 0; k <= 8; ++k) EXPECT_NEAR(started[k], 6.0f * (k + 1), 0.05f) << "index " << k;
    EXPECT_LT(started[9], 0) << "index 9 never breaks";
    EXPECT_FALSE(field.MainPart()->breaked);
    EXPECT_EQ(field.currentIndex, 9);
}

TEST_F(FieldBreaking, ABreakingPartLeavesTheGroundLayerAtOnceAndSinksLater) {
    Run(6.02);
    BreakablePart* first = field.GetPartByIndex(0);
    ASSERT_TRUE(first->breaked);
    EXPECT_EQ(first->gameObject().layer, engine::Layers::kDefault) << "no configuration: out of the probes at once";
    m.h().Seconds(7);
    EXPECT_NEAR(first->transform().localPosition().y, -20, 1e-3f);
    field.Reset();
    EXPECT_FALSE(first->breaked);
    EXPECT_EQ(first->gameObject().layer, engine::Layers::NameToLayer("FieldCollider"));
    EXPECT_FLOAT_EQ(first->transform().localPosition().y, 0);
}

// A breaking part flashes twice (to red and back, 0.6 s each way) and is white again when it starts
// to sink; a reset in the middle of a flash leaves it white for good.
TEST_F(FieldBreaking, ABreakingPartFlashesTwiceBeforeSinkingAndAResetLeavesItWhite) {
    BreakablePart& part = *field.GetPartByIndex(0);
    // The bare match scene's parts are not drawn; this one gets a look of its own.
    auto& renderer = part.gameObject().AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterials({engine::Material::Create()});
    Run(6.02);
    ASSERT_TRUE(part.breaked);
    const auto red = [&] { return renderer.material(0).color().r; };
    int rises = 0;
    bool rising = false;
    float previous = red(), highest = previous;
    for (int f = 0; f < 180 && part.transform().localPosition().y == 0; ++f) {
        m.h().Frames(1);
        const float r = red();
        if (r > previous && !rising) ++rises;
        rising = r > previous;
        highest = std::max(highest, r);
        previous = r;
    }
    ASSERT_LT(part.transform().localPosition().y, 0) << "it sinks";
    EXPECT_EQ(rises, 2);
    EXPECT_NEAR(highest, 1.5f, 1e-4f);
    EXPECT_NEAR(previous, 1.0f, 1e-4f) << "white again as it starts to sink";

    field.Reset();
    Run(6.02);
    ASSERT_TRUE(part.breaked);
    m.h().Seconds(0.3);
    ASSERT_GT(red(), 1.05f);
    field.Reset();
    m.h().Seconds(1);
    EXPECT_EQ(renderer.material(0).color(), engine::Color(1, 1, 1, 1));
}

TEST_F(FieldBreaking, AStepSkippedByALongFrameNeverBreaks) {
    field.timer = 6.5f;
    field.UpdateStatusForBreak();
    EXPECT_TRUE(field.GetPartByIndex(0)->breaked);
    field.timer = 18.5f;  // one frame that jumps from step 1 to step 3
    field.UpdateStatusForBreak();
    EXPECT_FALSE(field.GetPartByIndex(1)->breaked) << "the skipped part";
    EXPECT_TRUE(field.GetPartByIndex(2)->breaked);
    EXPECT_EQ(field.currentIndex, 3);
}

TEST(Field, BreakOrderRunsFromTheLastChildAndEndsAtTheMainPart) {
    MatchScene m({.enemyNum = 1, .autoFlow = false});
    Field& field = m.field();
    engine::Transform& parts = field.BreakablePartParent->transform();
    EXPECT_EQ(field.GetPartByIndex(0), parts.GetChild(10).gameObject().GetComponent<BreakablePart>());
    EXPECT_EQ(field.GetPartByIndex(9), parts.GetChild(1).gameObject().GetComponent<BreakablePart>());
    EXPECT_EQ(field.GetPartByIndex(10), nullptr);
    EXPECT_EQ(field.GetPartByIndex(-1), nullptr);
    EXPECT_EQ(field.GetPartByIndex(9)->GetNext(), field.MainPart());
    EXPECT_EQ(field.GetPartByIndex(3)->GetNext(), field.GetPartByIndex(4));
}

TEST(Field, ShrinkingStopsJustBelowAQuarter) {
    MatchScene m({.enemyNum = 1, .autoFlow = false});
    Field& field = m.field();
    field.Reset();
    for (int f = 0; f < 60 * 60; ++f) {
        m.h().Frames(1);
        field.UpdateStatus();
    }
    EXPECT_LT(field.transform().localScale().x, 0.25f);
    EXPECT_GT(field.transform().localScale().x, 0.24f);
    EXPECT_FLOAT_EQ(field.transform().localScale().y, 1);
}

// A trail drawn from a part onto the main disc loses the stretch on the part when the part sinks,
// so no track is left floating over the open sea; the newer stretch on the main disc stays.
TEST_F(FieldBreaking, ASinkingPartTakesTheTrailOnItWithIt) {
    m.h().Frames(3);
    m.states().ShiftTo(StateManager::Matching);  // the field comes out for the match
    ASSERT_TRUE(field.gameObject().activeInHierarchy());
    BreakablePart& part = *field.GetPartByIndex(0);
    TrailForPool& trail = m.pools().wheelTrailPool().Rent();
    trail.Init(60, nullptr, &m.pools().wheelTrailPool());  // outlasts the wait for the break
    engine::TrailRenderer& renderer = *trail.GetComponent<engine::TrailRenderer>();
    renderer.minVertexDistance = 0.05f;
    engine::Transform* slab = part.transform().Find("Slab");
    ASSERT_NE(slab, nullptr);
    const engine::Vec3 from = slab->position();
    for (int i = 0; i <= 30; ++i) {
        trail.transform().SetPosition(from * (1.0f - static_cast<float>(i) / 30.0f));
        m.h().Frames(1);
    }
    const int before = renderer.positionCount();
    ASSERT_GT(before, 20);
    const engine::Vec3 newest = renderer.GetPosition(before - 1);

    Run(6.02);
    ASSERT_TRUE(part.breaked);
    EXPECT_EQ(renderer.positionCount(), before) << "nothing goes while the part only flashes";
    m.h().Seconds(2.5);
    ASSERT_LT(renderer.positionCount(), before);
    ASSERT_GT(renderer.positionCount(), 0);
    EXPECT_EQ(renderer.GetPosition(renderer.positionCount() - 1), newest);
    for (int i = 0; i < renderer.positionCount(); ++i)
        EXPECT_LT(engine::Magnitude(renderer.GetPosition(i)), 6.5f) << "only the stretch on the main disc is left";
}
