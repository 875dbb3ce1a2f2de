// The app and its frame loop. Engine modules attach hooks to the phases of a frame; the loop calls
// them in phase order, each phase's hooks in ascending `order`. Main thread only.
//
// One frame: main-thread queue → Input → fixed steps (each: FixedUpdate → PhysicsStep →
// PhysicsEvents) → Update → Sequences → LateUpdate → UI → Render → EndOfFrame → Flush.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace engine {

enum class Phase {
    Input,
    FixedUpdate,
    PhysicsStep,
    PhysicsEvents,
    Update,
    Sequences,
    LateUpdate,
    UI,
    Render,
    EndOfFrame,
    Flush,
    Count
};

class App {
public:
    struct Settings {
        float fixedDeltaTime = 0.02f;
        int targetFrameRate = 60;
        // A stalled frame runs at most this many physics steps; the rest of the backlog is dropped.
        int maxFixedStepsPerFrame = 8;
        // A frame never advances game time by more than this, however long it took.
        float maximumDeltaTime = 1.0f / 3.0f;
    };
    using Hook = std::function<void()>;

    explicit App(Settings settings);
    App() : App(Settings{}) {}
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The app being run; there is one at a time.
    static App& Current();
    static bool HasCurrent();

    void AddHook(Phase phase, Hook hook, int order = 0);

    // Advances one frame by `realDeltaSeconds` of real time.
    void StepFrame(double realDeltaSeconds);
    // Advances `frames` frames of exactly 1 / targetFrameRate seconds each (the headless driver).
    void StepFrames(int frames);
    // Advances frames of 1 / targetFrameRate until `seconds` of game time have passed.
    void StepSeconds(double seconds);
    // Runs frames in real time, paced to the target frame rate, until Quit() is called.
    void Run();

    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    void SetTargetFrameRate(int fps) { settings_.targetFrameRate = fps; }
    int targetFrameRate() const { return settings_.targetFrameRate; }
    // Frame pacing is left to the display (vsync) when set.
    void SetPacedByDisplay(bool paced) { pacedByDisplay_ = paced; }
    const Settings& settings() const { return settings_; }

    MainThreadQueue& mainThread() { return mainThread_; }

private:
    struct Entry {
        int order;
        Hook hook;
    };
    void RunPhase(Phase phase);

    Settings settings_;
    std::vector<Entry> hooks_[static_cast<int>(Phase::Count)];
    MainThreadQueue mainThread_;
    bool quit_ = false;
    bool pacedByDisplay_ = false;
};

}  // namespace engine
