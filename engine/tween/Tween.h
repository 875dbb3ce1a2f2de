// Value animations. A tween interpolates from the value its target has when the tween begins (after
// its delay) to an end value, over a duration, through an easing curve. A tween bound to an object
// dies silently when that object is destroyed. Tweens advance in the Sequences phase, after the
// timed sequences. Main thread only.
//
// Starting a tween allocates nothing in the steady state: finished tweens return to a pool, and
// callbacks of up to `kTweenCallbackBytes` are kept inside the tween (a lambda capturing a few
// references and values); larger ones go to the heap.
#pragma once

#include <cstdint>

#include "engine/core/InlineFunction.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class App;
class Transform;

namespace detail {
struct TweenCore;
}

inline constexpr std::size_t kTweenCallbackBytes = 64;
template <class Signature>
using TweenCallback = InlineFunction<Signature, kTweenCallbackBytes>;

// Handle to a running tween; configure it right after creating it.
class Tween {
public:
    Tween() = default;
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Runs in unscaled (real) time, ignoring Time::timeScale.
    Tween& SetUnscaled(bool unscaled = true);
    // Repeats `count` times in all (-1 = forever); with `yoyo` every other run goes backwards.
    Tween& SetLoops(int count, bool yoyo = false);
    Tween& OnComplete(TweenCallback<void()> action);
    // Stops the tween; with `complete` it jumps to the end value and runs its completion first.
    void Kill(bool complete = false);
    bool active() const;

private:
    friend class Tweens;
    Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
    // The running tween this handle names, or null once it has finished or been killed.
    detail::TweenCore* core() const;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0 names nothing
};

class Tweens {
public:
    static void AttachTo(App& app);
    static void Tick();
    static void KillAll();
    // Kills every tween bound to `target`.
    static void KillOf(const Object& target, bool complete = false);
    static std::size_t activeCount();

    // The general form: `begin` captures the start state when the tween begins, `apply` receives the
    // eased progress in [0, 1] (beyond it for back and elastic curves).
    static Tween Create(const Object* target, float duration, TweenCallback<void()> begin,
                        TweenCallback<void(float)> apply);
    // The same with a slot the tween keeps for its start value: `begin` stores it, `apply` reads it.
    static Tween CreateFromStart(const Object* target, float duration, TweenCallback<void(Vec4&)> begin,
                                 TweenCallback<void(float, const Vec4&)> apply);

    // From the value `get` gives when the tween begins to `to`, handed to `set`.
    template <class Get, class Set>
    static Tween Float(const Object* target, Get get, Set set, float to, float duration) {
        return CreateFromStart(
            target, duration, [get = std::move(get)](Vec4& from) { from.x = get(); },
            [set = std::move(set), to](float p, const Vec4& from) { set(LerpUnclamped(from.x, to, p)); });
    }
    template <class Get, class Set>
    static Tween ColorTo(const Object* target, Get get, Set set, Color to, float duration) {
        return CreateFromStart(
            target, duration, [get = std::move(get)](Vec4& from) { from = get(); },
            [set = std::move(set), to](float p, const Vec4& from) { set(Color(from + (to - from) * p)); });
    }
    template <class Get, class Set>
    static Tween Vector(const Object* target, Get get, Set set, Vec3 to, float duration) {
        return CreateFromStart(
            target, duration, [get = std::move(get)](Vec4& from) { from = Vec4(get(), 0); },
            [set = std::move(set), to](float p, const Vec4& from) {
                const Vec3 start(from);
                set(start + (to - start) * p);
            });
    }

private:
    static Tween HandleOf(const detail::TweenCore& core);
};

// Tweens of a transform, bound to its game object.
namespace tween {
Tween Move(Transform& t, Vec3 worldTo, float duration);
Tween MoveLocal(Transform& t, Vec3 localTo, float duration);
// One axis (0 = x, 1 = y, 2 = z) of the world or local position.
Tween MoveAxis(Transform& t, int axis, float to, float duration);
Tween MoveLocalAxis(Transform& t, int axis, float to, float duration);
Tween Scale(Transform& t, Vec3 to, float duration);
Tween Scale(Transform& t, float uniform, float duration);
Tween RotateLocal(Transform& t, Vec3 eulerTo, float duration);
// Scales up by `punch` and back, `vibrato` times, over the duration.
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 3);
}  // namespace tween

}  // namespace engine
