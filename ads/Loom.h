// The relay from the device side's threads to the main thread: any thread queues an action, now or
// after a delay in game seconds, and the registered Loom runs it on the main thread in a later
// frame, in queuing order. With no Loom registered an action is dropped (and logged). The Loom is
// created through Current() on the main thread at start-up; it cannot be created from another
// thread, and once it has gone away no new one is made.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "flow/SingletonComponent.h"

class Loom : public AutoCreatedSingleton<Loom> {
public:
    using Action = std::function<void()>;

    // The registered instance, made on first use from the main thread; none elsewhere before that.
    static Loom* Current();
    static void QueueOnMainThread(Action action) { QueueOnMainThread(std::move(action), 0); }
    static void QueueOnMainThread(Action action, float delaySeconds);

    // Forgets that a Loom was ever made, so the next Current() builds one; for a fresh scene in tests.
    static void ResetForNewScene();

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    struct DelayedQueueItem {
        double time;
        Action action;
    };
    static void Initialize();

    static inline std::mutex registration_;
    static inline Loom* current_ = nullptr;  // guarded by registration_
    static inline bool initialized = false;  // main thread

    std::mutex actionsLock_;
    std::vector<Action> _actions;
    std::vector<Action> currentActions_;
    std::mutex delayedLock_;
    std::vector<DelayedQueueItem> _delayed;
    std::vector<DelayedQueueItem> currentDelayed_;
    // Game time as last seen by the main thread, for due times queued from other threads.
    std::atomic<double> now_{0};
};
