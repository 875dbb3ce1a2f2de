#include "engine/tween/Tween.h"

#include <algorithm>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace detail {
struct TweenCore {
    ObjectId target;
    bool bound = false;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    int loops = 1;
    bool yoyo = false;
    int loopIndex = 0;
    bool begun = false;
    bool dead = false;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> complete;
};
}  // namespace detail

namespace {
std::vector<std::shared_ptr<detail::TweenCore>> tweens;

bool TargetGone(const detail::TweenCore& c) {
    if (!c.bound) return false;
    Object* o = Object::Find(c.target);
    return !o || o->destroying();
}

float Progress(const detail::TweenCore& c, float t) {
    bool backwards = c.yoyo && (c.loopIndex % 2 == 1);
    float eased = Evaluate(c.ease, t);
    return backwards ? 1.0f - eased : eased;
}

void Finish(detail::TweenCore& c) {
    c.dead = true;
    if (c.complete) c.complete();
}

void Advance(detail::TweenCore& c, float dt) {
    if (c.dead) return;
    if (TargetGone(c)) {
        c.dead = true;
        return;
    }
    if (c.delay > 0) {
        c.delay -= dt;
        if (c.delay > 0) return;
        dt = -c.delay;
        c.delay = 0;
    }
    if (!c.begun) {
        c.begun = true;
        if (c.begin) c.begin();
    }
    c.elapsed += dt;
    // Runs completed in this frame: the last one finishes the tween, the others start the next run
    // (from the same start value, or backwards when it yoyos).
    while (c.duration <= 0 || c.elapsed >= c.duration) {
        c.apply(Progress(c, 1.0f));
        if (c.loops >= 0 && c.loopIndex + 1 >= c.loops) {
            Finish(c);
            return;
        }
        ++c.loopIndex;
        if (c.duration <= 0) return;  // an endless zero-length tween runs once a frame
        c.elapsed -= c.duration;
    }
    c.apply(Progress(c, c.elapsed / c.duration));
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (auto c = core_.lock()) c->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto c = core_.lock()) c->delay = seconds;
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto c = core_.lock()) c->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetLoops(int count, bool yoyo) {
    if (auto c = core_.lock()) {
        c->loops = count;
        c->yoyo = yoyo;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto c = core_.lock()) c->complete = std::move(action);
    return *this;
}
void Tween::Kill(bool complete) {
    auto c = core_.lock();
    if (!c || c->dead) return;
    if (complete) {
        if (!c->begun && c->begin) c->begin();
        c->begun = true;
        c->apply(Progress(*c, 1.0f));
        Finish(*c);
    } else {
        c->dead = true;
    }
}
bool Tween::active() const {
    auto c = core_.lock();
    return c && !c->dead;
}

void Tweens::AttachTo(App& app) {
    KillAll();
    app.AddHook(Phase::Sequences, [] { Tick(); }, 100);
}

void Tweens::Tick() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    for (std::size_t i = 0, n = tweens.size(); i < n; ++i) {
        std::shared_ptr<detail::TweenCore> c = tweens[i];
        Advance(*c, c->unscaled ? unscaled : scaled);
    }
    std::erase_if(tweens, [](const std::shared_ptr<detail::TweenCore>& c) { return c->dead; });
}

void Tweens::KillAll() { tweens.clear(); }

void Tweens::KillOf(const Object& target, bool complete) {
    for (std::size_t i = 0; i < tweens.size(); ++i)
        if (tweens[i]->bound && tweens[i]->target == target.id()) Tween(tweens[i]).Kill(complete);
}

std::size_t Tweens::activeCount() {
    return static_cast<std::size_t>(std::count_if(tweens.begin(), tweens.end(), [](auto& c) { return !c->dead; }));
}

Tween Tweens::Create(const Object* target, float duration, std::function<void()> begin,
                     std::function<void(float)> apply) {
    auto c = std::make_shared<detail::TweenCore>();
    if (target) {
        c->target = target->id();
        c->bound = true;
    }
    c->duration = duration;
    c->begin = std::move(begin);
    c->apply = std::move(apply);
    tweens.push_back(c);
    return Tween(c);
}

Tween Tweens::Float(const Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
    auto from = std::make_shared<float>(0.0f);
    return Create(
        target, duration, [from, get = std::move(get)] { *from = get(); },
        [from, set = std::move(set), to](float p) { set(LerpUnclamped(*from, to, p)); });
}

Tween Tweens::ColorTo(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                      float duration) {
    auto from = std::make_shared<Color>();
    return Create(
        target, duration, [from, get = std::move(get)] { *from = get(); },
        [from, set = std::move(set), to](float p) { set(*from + (to - *from) * p); });
}

Tween Tweens::Vector(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                     float duration) {
    auto from = std::make_shared<Vec3>();
    return Create(
        target, duration, [from, get = std::move(get)] { *from = get(); },
        [from, set = std::move(set), to](float p) { set(*from + (to - *from) * p); });
}

namespace tween {

Tween Move(Transform& t, Vec3 worldTo, float duration) {
    return Tweens::Vector(&t.gameObject(), [&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); }, worldTo,
                          duration);
}

Tween MoveLocal(Transform& t, Vec3 localTo, float duration) {
    return Tweens::Vector(&t.gameObject(), [&t] { return t.localPosition(); },
                          [&t](Vec3 v) { t.SetLocalPosition(v); }, localTo, duration);
}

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

Tween RotateLocal(Transform& t, Vec3 eulerTo, float duration) {
    auto from = std::make_shared<Quat>();
    Quat to = Euler(eulerTo);
    return Tweens::Create(
        &t.gameObject(), duration, [from, &t] { *from = t.localRotation(); },
        [from, to, &t](float p) { t.SetLocalRotation(glm::slerp(*from, to, p)); });
}

Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato) {
    auto from = std::make_shared<Vec3>();
    return Tweens::Create(
               &t.gameObject(), duration, [from, &t] { *from = t.localScale(); },
               [from, punch, vibrato, &t](float p) {
                   float wave = std::sin(p * kPi * static_cast<float>(vibrato)) * (1.0f - p);
                   t.SetLocalScale(*from + punch * wave);
               })
        .SetEase(Ease::Linear);
}

}  // namespace tween
}  // namespace engine
