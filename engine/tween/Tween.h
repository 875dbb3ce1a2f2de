// Value animations. A tween interpolates from the value its target has when the tween begins (after
// its delay) to an end value, over a duration, through an easing curve. A tween bound to an object
// dies silently when that object is destroyed. Tweens advance in the Sequences phase, after the
// timed sequences. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class App;
class Transform;

namespace detail {
struct TweenCore;
}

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
    Tween& OnComplete(std::function<void()> action);
    // Stops the tween; with `complete` it jumps to the end value and runs its completion first.
    void Kill(bool complete = false);
    bool active() const;

private:
    friend class Tweens;
    explicit Tween(std::weak_ptr<detail::TweenCore> c) : core_(std::move(c)) {}
    std::weak_ptr<detail::TweenCore> core_;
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
    static Tween Create(const Object* target, float duration, std::function<void()> begin,
                        std::function<void(float)> apply);

    static Tween Float(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                       float duration);
    static Tween ColorTo(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                         float duration);
    static Tween Vector(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                        float duration);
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
