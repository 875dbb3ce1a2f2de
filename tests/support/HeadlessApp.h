// A headless app for tests: the engine assembled without a window and stepped by hand.
#pragma once

#include <memory>

#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace testing_support {

class HeadlessApp {
public:
    explicit HeadlessApp(std::uint64_t seed = 1);
    ~HeadlessApp();

    engine::App& app() { return *app_; }
    engine::Scene& scene() { return *scene_; }
    void Frames(int n) { app_->StepFrames(n); }
    void Seconds(double s) { app_->StepSeconds(s); }

private:
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<engine::Scene> scene_;
};

}  // namespace testing_support
