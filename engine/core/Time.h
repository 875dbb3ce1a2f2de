// Game clock of the running app: read anywhere on the main thread, advanced only by App, started
// afresh by each new App. During a physics step `time` is the step's fixed time and `deltaTime` the
// fixed step. The fixed step itself is the running app's setting (App::Settings::fixedDeltaTime),
// kept only there.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float time() { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    static double timeAsDouble() { return inFixedStep_ ? fixedTime_ : time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime() : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // The running app's fixed step; the default one when no app runs.
    static float fixedDeltaTime();
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static std::int64_t fixedStepCount() { return fixedSteps_; }
    static std::int64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static bool inFixedStep() { return inFixedStep_; }

private:
    friend class App;
    static void Reset();

    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline std::int64_t frameCount_ = 0;
    static inline std::int64_t fixedSteps_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace engine
