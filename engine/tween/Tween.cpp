/*
 * Animates values through pooled tween cores. Creating a tween takes a core from the pool and
 * appends it to `running`; Tick advances the cores in start order, waiting out the delay, reading
 * the start value once and then applying eased progress. Finishing or killing only marks a core
 * dead, and Sweep later recycles it under a new generation, so old handles stop resolving. The
 * transform helpers at the end supply the callbacks that read and write the value.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace detail {
struct TweenCore {
    std::uint32_t slot = 0;
    // Starts at 1 because a handle with generation 0 names nothing.
    std::uint32_t generation = 1;
    bool inUse = false;
    ObjectId target;
    // When false the tween has no target, and `target` is ignored.
    bool bound = false;
    float duration = 0;
    float delay = 0;
    // Time within the current run, not since the tween was created.
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    // Negative repeats forever; 0 behaves like 1, since the first run already meets the limit.
    int loops = 1;
    bool yoyo = false;
    int loopIndex = 0;
    bool begun = false;
    // Finished or killed, but still in `running` until the next Sweep.
    bool dead = false;
    // One of the two forms is set: plain callbacks, or callbacks over the kept start value.
    TweenCallback<void()> begin;
    TweenCallback<void(float)> apply;
    TweenCallback<void(Vec4&)> beginFrom;
    TweenCallback<void(float, const Vec4&)> applyFrom;
    // Holds whatever the callbacks put there: a float in x, a vector, a colour or a quaternion.
    Vec4 start{0};
    TweenCallback<void()> complete;

    void Begin() {
        if (begin) begin();
        if (beginFrom) beginFrom(start);
    }
    void Apply(float p) {
        if (apply) apply(p);
        if (applyFrom) applyFrom(p, start);
    }
};
}  // namespace detail

namespace {
using detail::TweenCore;

// Every core ever made, by slot (addresses stay put); free slots are reused with a new generation,
// so a handle to a finished tween never reaches its successor.
std::vector<std::unique_ptr<TweenCore>> pool;
std::vector<std::uint32_t> freeSlots;
std::vector<TweenCore*> running;  // in start order
// Tells KillAll that Tick is walking `running`, so nothing may be erased from it yet.
bool ticking = false;

// A new core is put through the free list as well, so fresh and reused cores take the same path
// below.
TweenCore& Acquire() {
    if (freeSlots.empty()) {
        auto core = std::make_unique<TweenCore>();
        core->slot = static_cast<std::uint32_t>(pool.size());
        pool.push_back(std::move(core));
        freeSlots.push_back(pool.back()->slot);
    }
    TweenCore& c = *pool[freeSlots.back()];
    freeSlots.pop_back();
    // The core is rebuilt in place to reset each field to its default. These two must survive: the
    // slot is its index in the pool, and the generation keeps old handles from matching.
    const std::uint32_t slot = c.slot, generation = c.generation;
    c.~TweenCore();
    ::new (&c) TweenCore();
    c.slot = slot;
    c.generation = generation;
    c.inUse = true;
    running.push_back(&c);
    return c;
}

// Takes the finished tweens out of the running list, then drops their callbacks (whose captures'
// destructors may start tweens of their own) and returns their cores.
void Sweep() {
    // Static so that its capacity is reused from one sweep to the next.
    static std::vector<TweenCore*> finished;
    finished.clear();
    std::erase_if(running, [](TweenCore* c) {
        if (c->dead) finished.push_back(c);
        return c->dead;
    });
    for (TweenCore* c : finished) {
        c->inUse = false;
        // Done before the callbacks are dropped, so a handle used by a capture's destructor no
        // longer finds this core.
        ++c->generation;
        c->begin = nullptr;
        c->apply = nullptr;
        c->beginFrom = nullptr;
        c->applyFrom = nullptr;
        c->complete = nullptr;
        // Comes last, so a tween started by one of those destructors cannot take this core while
        // it is still being cleared.
        freeSlots.push_back(c->slot);
    }
}

bool TargetGone(const TweenCore& c) {
    if (!c.bound) return false;
    Object* o = Object::Find(c.target);
    return !o || o->destroying();
}

// Odd runs of a yoyo tween go from 1 to 0 by mirroring the eased value: where the curve gives
// 0.75, the backward run gives 0.25.
float Progress(const TweenCore& c, float t) {
    bool backwards = c.yoyo && (c.loopIndex % 2 == 1);
    float eased = Evaluate(c.ease, t);
    return backwards ? 1.0f - eased : eased;
}

// Marked dead before the callback, so that killing this tween from its own completion does nothing
// and active() is already false there.
void Finish(TweenCore& c) {
    c.dead = true;
    if (c.complete) c.complete();
}

void Advance(TweenCore& c, float dt) {
    if (c.dead) return;
    if (TargetGone(c)) {
        c.dead = true;
        return;
    }
    if (c.delay > 0) {
        c.delay -= dt;
        if (c.delay > 0) return;
        // Time left over after the delay goes into the first run: with a delay of 0.2 and a step
        // of 0.5, the tween begins 0.3 in.
        dt = -c.delay;
        c.delay = 0;
    }
    // The start value is read only now, so changes made to the target during the delay count.
    // Later runs reuse it.
    if (!c.begun) {
        c.begun = true;
        c.Begin();
    }
    c.elapsed += dt;
    // Runs completed in this frame: the last one finishes the tween, the others start the next run
    // (from the same start value, or backwards when it yoyos).
    while (c.duration <= 0 || c.elapsed >= c.duration) {
        c.Apply(Progress(c, 1.0f));
        if (c.loops >= 0 && c.loopIndex + 1 >= c.loops) {
            Finish(c);
            return;
        }
        ++c.loopIndex;
        if (c.duration <= 0) return;  // an endless zero-length tween runs once a frame
        // The surplus carries over. With duration 0.2, elapsed 0.5 and three loops, two runs
        // complete, 0.1 remains and the third is applied at half progress.
        c.elapsed -= c.duration;
    }
    // The loop above leaves a positive duration and an elapsed time below it, so the division is
    // valid and the result is under 1.
    c.Apply(Progress(c, c.elapsed / c.duration));
}

}  // namespace

Tween Tweens::HandleOf(const TweenCore& c) { return Tween(c.slot, c.generation); }

// A dead core still resolves until Sweep recycles it, which is why Kill and active also test
// `dead`.
detail::TweenCore* Tween::core() const {
    if (generation_ == 0 || slot_ >= pool.size()) return nullptr;
    TweenCore* c = pool[slot_].get();
    return c->inUse && c->generation == generation_ ? c : nullptr;
}

// Like the other setters, does nothing on a stale handle and returns the handle for chaining.
Tween& Tween::SetEase(Ease ease) {
    if (auto* c = core()) c->ease = ease;
    return *this;
}
// Set after the tween has begun, a delay pauses it where it is; the start value is not read again.
Tween& Tween::SetDelay(float seconds) {
    if (auto* c = core()) c->delay = seconds;
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* c = core()) c->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetLoops(int count, bool yoyo) {
    if (auto* c = core()) {
        c->loops = count;
        c->yoyo = yoyo;
    }
    return *this;
}
// Holds one action; a second call replaces the first.
Tween& Tween::OnComplete(TweenCallback<void()> action) {
    if (auto* c = core()) c->complete = std::move(action);
    return *this;
}
// Completing skips any remaining loops and jumps to the end of the current run, which for a
// backward yoyo run is the start value. A tween still in its delay must begin first, or apply
// would have no start value to work from.
void Tween::Kill(bool complete) {
    TweenCore* c = core();
    if (!c || c->dead) return;
    if (complete) {
        if (!c->begun) c->Begin();
        c->begun = true;
        c->Apply(Progress(*c, 1.0f));
        Finish(*c);
    } else {
        c->dead = true;
    }
}
bool Tween::active() const {
    const TweenCore* c = core();
    return c && !c->dead;
}

void Tweens::AttachTo(App& app) {
    KillAll();
    // Order 100 comes after the 0 used by the sequences, so a tween started by a sequence in this
    // phase advances in the same frame.
    app.AddHook(Phase::Sequences, [] { Tick(); }, 100);
}

void Tweens::Tick() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Tweens started by a callback join next frame; `running` may grow meanwhile, its cores stay put.
    ticking = true;
    // `running[i]` is looked up afresh on each pass because a callback that starts a tween may
    // reallocate the vector.
    for (std::size_t i = 0, n = running.size(); i < n; ++i) {
        TweenCore* c = running[i];
        Advance(*c, c->unscaled ? unscaled : scaled);
    }
    ticking = false;
    Sweep();
}

// Completion callbacks are not run.
void Tweens::KillAll() {
    for (TweenCore* c : running) c->dead = true;
    if (!ticking) Sweep();  // during a tick the sweep at its end returns them
}

void Tweens::KillOf(const Object& target, bool complete) {
    // Walks by index and rereads the size, because a completion may append tweens; those bound to
    // the same target are killed too.
    for (std::size_t i = 0; i < running.size(); ++i)
        if (running[i]->bound && running[i]->target == target.id()) HandleOf(*running[i]).Kill(complete);
}

// Leaves out dead tweens awaiting a sweep, but counts those still in their delay.
std::size_t Tweens::activeCount() {
    return static_cast<std::size_t>(std::count_if(running.begin(), running.end(), [](const TweenCore* c) { return !c->dead; }));
}

namespace {
// The core is already in `running` here; its callbacks are filled in by the caller before a tick
// can see it.
TweenCore& Start(const Object* target, float duration) {
    TweenCore& c = Acquire();
    if (target) {
        c.target = target->id();
        c.bound = true;
    }
    c.duration = duration;
    return c;
}
}  // namespace

Tween Tweens::Create(const Object* target, float duration, TweenCallback<void()> begin, TweenCallback<void(float)> apply) {
    TweenCore& c = Start(target, duration);
    c.begin = std::move(begin);
    c.apply = std::move(apply);
    return HandleOf(c);
}

Tween Tweens::CreateFromStart(const Object* target, float duration, TweenCallback<void(Vec4&)> begin,
                              TweenCallback<void(float, const Vec4&)> apply) {
    TweenCore& c = Start(target, duration);
    c.beginFrom = std::move(begin);
    c.applyFrom = std::move(apply);
    return HandleOf(c);
}

namespace tween {

// The lambdas hold the transform by reference. Binding to its game object is what stops them from
// being called after that object is gone.
Tween Move(Transform& t, Vec3 worldTo, float duration) {
    return Tweens::Vector(&t.gameObject(), [&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); }, worldTo,
                          duration);
}

Tween MoveLocal(Transform& t, Vec3 localTo, float duration) {
    return Tweens::Vector(&t.gameObject(), [&t] { return t.localPosition(); },
                          [&t](Vec3 v) { t.SetLocalPosition(v); }, localTo, duration);
}

// Each step rereads the position and replaces one component, so tweens on different axes can run
// together. `axis` must be 0 to 2.
Tween MoveAxis(Transform& t, int axis, float to, float duration) {
    return Tweens::Float(
        &t.gameObject(), [&t, axis] { return t.position()[axis]; },
        [&t, axis](float v) {
            Vec3 p = t.position();
            p[axis] = v;
            t.SetPosition(p);
        },
        to, duration);
}

Tween MoveLocalAxis(Transform& t, int axis, float to, float duration) {
    return Tweens::Float(
        &t.gameObject(), [&t, axis] { return t.localPosition()[axis]; },
        [&t, axis](float v) {
            Vec3 p = t.localPosition();
            p[axis] = v;
            t.SetLocalPosition(p);
        },
        to, duration);
}

Tween Scale(Transform& t, Vec3 to, float duration) {
    return Tweens::Vector(&t.gameObject(), [&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, to,
                          duration);
}

Tween Scale(Transform& t, float uniform, float duration) { return Scale(t, Vec3(uniform), duration); }

// Slerp takes the shorter arc, so going from 0 to 270 degrees about one axis turns 90 degrees the
// other way.
Tween RotateLocal(Transform& t, Vec3 eulerTo, float duration) {
    Quat to = Euler(eulerTo);
    return Tweens::CreateFromStart(
        &t.gameObject(), duration,
        [&t](Vec4& from) {
            const Quat q = t.localRotation();
            // Stored as x, y, z, w, whereas the Quat constructor used in the apply step takes w
            // first.
            from = Vec4(q.x, q.y, q.z, q.w);
        },
        [to, &t](float p, const Vec4& from) { t.SetLocalRotation(glm::slerp(Quat(from.w, from.x, from.y, from.z), to, p)); });
}

// Linear easing replaces the default so that the swings are evenly spaced in time.
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato) {
    return Tweens::CreateFromStart(
               &t.gameObject(), duration, [&t](Vec4& from) { from = Vec4(t.localScale(), 0); },
               [punch, vibrato, &t](float p, const Vec4& from) {
                   // A sine of `vibrato` half waves, fading linearly. With 3, it peaks near 0.83
                   // at p = 1/6, dips to -0.5 at p = 1/2, which is below the starting scale, and
                   // the fade brings it to 0 at p = 1, restoring the start value.
                   float wave = std::sin(p * kPi * static_cast<float>(vibrato)) * (1.0f - p);
                   t.SetLocalScale(Vec3(from) + punch * wave);
               })
        .SetEase(Ease::Linear);
}

}  // namespace tween
}  // namespace engine
