/*
 * Steps the game clock and runs the hooks of the one current app. StepFrame moves Time first, then
 * drains the main-thread queue and runs the phases, so code in a frame reads that frame's times.
 * Creating an app zeroes Time, whose static state outlives it.
 */
#include "engine/core/App.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Time.h"

namespace engine {

namespace {
App* current = nullptr;
}

float Time::fixedDeltaTime() { return current ? current->settings().fixedDeltaTime : App::Settings{}.fixedDeltaTime; }

void Time::Reset() {
    time_ = unscaledTime_ = fixedTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    frameCount_ = fixedSteps_ = 0;
    inFixedStep_ = false;
}

App::App(Settings settings) : settings_(settings) {
    assert(current == nullptr && "one App at a time");
    current = this;
    Time::Reset();
}

App::~App() {
    if (current == this) current = nullptr;
}

App& App::Current() {
    assert(current != nullptr);
    return *current;
}

bool App::HasCurrent() { return current != nullptr; }

void App::AddHook(Phase phase, Hook hook, int order) {
    auto& list = hooks_[static_cast<int>(phase)];
    // Lands after entries of equal order, so those run in the order they were added: a 0 joining
    // 0, 0, 10 becomes the third.
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int o, const Entry& e) { return o < e.order; });
    list.insert(at, Entry{order, std::move(hook)});
}

void App::RunPhase(Phase phase) {
    for (auto& e : hooks_[static_cast<int>(phase)]) e.hook();
}

void App::StepFrame(double realDeltaSeconds) {
    const float realDelta = static_cast<float>(std::max(0.0, realDeltaSeconds));
    // The cap comes before the scale: a 1 s stall at scale 0.5 adds about 0.167 s of game time,
    // but the full second of unscaled time.
    const float delta = std::min(realDelta, settings_.maximumDeltaTime) * Time::timeScale_;
    Time::unscaledDeltaTime_ = realDelta;
    Time::unscaledTime_ += realDelta;
    Time::deltaTime_ = delta;
    Time::time_ += delta;
    Time::frameCount_ += 1;

    mainThread_.RunPending();
    RunPhase(Phase::Input);

    // Fixed time is a whole number of steps, so it never drifts from the frame clock.
    const double step = settings_.fixedDeltaTime;
    int steps = 0;
    // The 1e-9 keeps rounding from pushing a step that is just due into the next frame. With 0.02
    // s steps at 60 fps, the first frame (0.0167 s) runs none and the second (0.0333 s) one.
    while (static_cast<double>(Time::fixedSteps_ + 1) * step <= Time::time_ + 1e-9) {
        if (steps == settings_.maxFixedStepsPerFrame) {
            // Jumps the count to the clock: from zero, 0.333 s owes 16 steps, 8 run, and fixed
            // time lands on 0.32 s.
            Time::fixedSteps_ = static_cast<std::int64_t>((Time::time_ + 1e-9) / step);
            Time::fixedTime_ = static_cast<double>(Time::fixedSteps_) * step;
            break;
        }
        Time::fixedSteps_ += 1;
        Time::fixedTime_ = static_cast<double>(Time::fixedSteps_) * step;
        Time::inFixedStep_ = true;
        RunPhase(Phase::FixedUpdate);
        RunPhase(Phase::PhysicsStep);
        RunPhase(Phase::PhysicsEvents);
        Time::inFixedStep_ = false;
        ++steps;
    }

    for (Phase p : {Phase::Update, Phase::Sequences, Phase::LateUpdate, Phase::UI, Phase::Render, Phase::EndOfFrame,
                    Phase::Flush})
        RunPhase(p);
}

void App::StepFrames(int frames) {
    const double dt = 1.0 / std::max(1, settings_.targetFrameRate);
    for (int i = 0; i < frames && !quit_; ++i) StepFrame(dt);
}

void App::StepSeconds(double seconds) {
    const double dt = 1.0 / std::max(1, settings_.targetFrameRate);
    // Counts scaled time, so at scale 0.5 one second takes about 120 frames at 60 fps.
    const double end = Time::time_ + seconds - 1e-9;
    while (Time::time_ < end && !quit_) StepFrame(dt);
}

}  // namespace engine
