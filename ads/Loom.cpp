/*
 * Moves actions between threads through two locked lists, one for the next update and one with due
 * times. Queuing holds the registration lock and then one list lock. Update takes a list lock only
 * to move entries out and runs them unlocked, so an action may itself queue more. In a frame,
 * immediate actions run before delayed ones.
 */
#include "ads/Loom.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

Loom* Loom::Current() {
    // Must come before the lock is taken, since Awake locks the same non-recursive mutex.
    Initialize();
    std::lock_guard lock(registration_);
    return current_;
}

void Loom::Initialize() {
    // With no active scene the flag stays false, so a later call tries again.
    if (initialized || !engine::Scene::HasActive()) return;
    initialized = true;
    AutoCreatedSingleton<Loom>::Instance();
}

void Loom::ResetForNewScene() {
    std::lock_guard lock(registration_);
    current_ = nullptr;
    initialized = false;
}

void Loom::Awake() {
    SetNeeds(NeedsUpdate);
    now_ = engine::Time::timeAsDouble();
    std::lock_guard lock(registration_);
    current_ = this;
    initialized = true;
}

void Loom::OnDisable() {
    // Taken under the registration lock, so a thread queuing right now either finishes before the
    // Loom goes away or finds none.
    std::lock_guard lock(registration_);
    if (current_ == this) current_ = nullptr;
}

void Loom::QueueOnMainThread(Action action, float delaySeconds) {
    if (!action) return;
    std::lock_guard lock(registration_);
    Loom* loom = current_;
    if (!loom) {
        engine::Log::Warning("Loom: no instance; an action from the device side was dropped");
        return;
    }
    if (delaySeconds == 0) {
        std::lock_guard listLock(loom->actionsLock_);
        loom->_actions.push_back(std::move(action));
    } else {
        std::lock_guard listLock(loom->delayedLock_);
        loom->_delayed.push_back({loom->now_.load() + delaySeconds, std::move(action)});
    }
}

void Loom::Update() {
    const double now = engine::Time::timeAsDouble();
    now_ = now;
    {
        std::lock_guard lock(actionsLock_);
        currentActions_.clear();
        currentActions_.swap(_actions);
    }
    for (Action& a : currentActions_) a();
    currentActions_.clear();

    {
        std::lock_guard lock(delayedLock_);
        currentDelayed_.clear();
        // Due entries leave in queuing order, not by due time. With due times 1, 9, 2, 8 and now
        // at 5, the entries for 1 and 2 move out, 9 and 8 slide to the front, and resize cuts the
        // list to 2.
        std::size_t kept = 0;
        for (DelayedQueueItem& item : _delayed) {
            if (item.time <= now)
                currentDelayed_.push_back(std::move(item));
            else if (&_delayed[kept] == &item)
                ++kept;
            else
                _delayed[kept++] = std::move(item);
        }
        _delayed.resize(kept);
    }
    for (DelayedQueueItem& item : currentDelayed_) item.action();
    currentDelayed_.clear();
}
