#include <gtest/gtest.h>

#include <string>

#include "engine/host/Engine.h"
#include "engine/host/StatsMeter.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
long long fakeAllocations = 0;

// Makes `burst` allocations (as the fake counter sees them) in the Update of frame `at`.
class Burst : public Component {
public:
    int frame = 0, at = 0;
    long long burst = 0;
    void Update() override {
        if (frame++ == at) fakeAllocations += burst;
        fakeAllocations += 1;  // and one in every frame
    }
};

// Makes `burst` allocations as it starts (in the first frame, which builds the scene).
class LoadBurst : public Component {
public:
    long long burst = 0;
    void Start() override { fakeAllocations += burst; }
};
}  // namespace

// The report covers the whole run, not only the frames it keeps: a burst long before the end is
// still the worst frame's allocations, and the mean counts every frame.
TEST(StatsMeter, ReportsPercentilesTheWorstFrameAndAllocationsOverTheWholeRun) {
    auto made = Engine::Create(EngineOptions{});
    ASSERT_TRUE(made.engine) << made.error;
    fakeAllocations = 0;
    StatsMeter stats(*made.engine, [] { return fakeAllocations; });
    Burst& burst = made.engine->scene().CreateGameObject("burst").AddComponent<Burst>();
    burst.at = 10;
    burst.burst = 999;
    made.engine->scene().CreateGameObject("load").AddComponent<LoadBurst>().burst = 5000;
    made.engine->StepFrames(1000);  // more than the meter keeps
    const std::string report = stats.Report();
    EXPECT_NE(report.find("over all 1000 frames: frame p50 "), std::string::npos) << report;
    EXPECT_NE(report.find(", p99 "), std::string::npos) << report;
    EXPECT_NE(report.find("worst frame "), std::string::npos) << report;
    EXPECT_NE(report.find(", most of it in "), std::string::npos) << report;
    // The load burst and the first frame's one, then 999 + one in frame 10.
    EXPECT_NE(report.find("most 5001 (frame 0)"), std::string::npos) << report;
    // The first frame, which builds the scene, is no hitch; frame 10 is, and is named.
    EXPECT_NE(report.find("after the first frame most 1000 (frame 10); 1 frames over 500"), std::string::npos) << report;
    EXPECT_NE(report.find("frame 10 (game time "), std::string::npos) << report;
    EXPECT_NE(report.find("): 1000 allocations"), std::string::npos) << report;
    EXPECT_NE(report.find("heap allocations 6.999 per frame on average"), std::string::npos) << report;
}
