// Forward declarations of engine/rx.
#pragma once

namespace engine {
struct Unit;
class Subscription;
class SubscriptionBag;
template <class T>
class Observable;
template <class T>
class Subject;
template <class T>
class ReactiveProperty;
class Timers;
}  // namespace engine
