// Time-based stream operators: delays in game seconds, one-shot timers in game seconds or in
// rendered frames, and merging. Timers fire in the Sequences phase of a frame, in due order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/rx/Subject.h"

namespace engine {

class App;

class Timers {
public:
    // Adds the per-frame tick to the app; done once by whoever assembles the engine.
    static void AttachTo(App& app);
    // Runs `action` once `seconds` of game time from now have passed.
    static Subscription After(double seconds, std::function<void()> action);
    // Runs `action` once `frames` further rendered frames have begun.
    static Subscription AfterFrames(std::int64_t frames, std::function<void()> action);
    // Fires what is due; the app calls it every frame.
    static void Tick();
    // Drops every pending timer (a new app starts clean).
    static void Reset();
    static std::size_t pendingCount();
};

namespace rx {

// Re-publishes each value `seconds` of game time later.
template <class T>
Observable<T> Delay(Observable<T> source, double seconds) {
    return Observable<T>([source = std::move(source), seconds](typename Observable<T>::Observer o) {
        auto pending = std::make_shared<SubscriptionBag>();
        auto observer = std::make_shared<typename Observable<T>::Observer>(std::move(o));
        Subscription upstream = source.Subscribe([pending, observer, seconds](const T& value) {
            pending->Add(Timers::After(seconds, [observer, value] { (*observer)(value); }));
        });
        return Subscription([up = std::make_shared<Subscription>(std::move(upstream)), pending]() mutable {
            up->Dispose();
            pending->Clear();
        });
    });
}

// Publishes once, `frames` rendered frames after subscribing.
Observable<Unit> TimerFrames(std::int64_t frames);
// Publishes once, `seconds` of game time after subscribing.
Observable<Unit> Timer(double seconds);

template <class T>
Observable<T> Merge(Observable<T> a, Observable<T> b) {
    return Observable<T>([a = std::move(a), b = std::move(b)](typename Observable<T>::Observer o) {
        auto shared = std::make_shared<typename Observable<T>::Observer>(std::move(o));
        auto first = std::make_shared<Subscription>(a.Subscribe([shared](const T& v) { (*shared)(v); }));
        auto second = std::make_shared<Subscription>(b.Subscribe([shared](const T& v) { (*shared)(v); }));
        return Subscription([first, second] {
            first->Dispose();
            second->Dispose();
        });
    });
}

}  // namespace rx
}  // namespace engine
