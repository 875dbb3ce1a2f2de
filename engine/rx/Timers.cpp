#include "engine/rx/Timers.h"

#include <algorithm>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Timer {
    std::uint64_t id;
    bool byFrames;
    double dueTime;
    std::int64_t dueFrame;
    std::function<void()> action;
};
std::vector<Timer> timers;
std::vector<Timer> firing;
std::uint64_t nextId = 1;

Subscription Schedule(Timer t) {
    t.id = nextId++;
    std::uint64_t id = t.id;
    timers.push_back(std::move(t));
    return Subscription([id] {
        auto it = std::find_if(timers.begin(), timers.end(), [id](const Timer& x) { return x.id == id; });
        if (it != timers.end()) timers.erase(it);
    });
}
}  // namespace

void Timers::AttachTo(App& app) {
    Reset();
    app.AddHook(Phase::Sequences, [] { Tick(); }, -100);
}

Subscription Timers::After(double seconds, std::function<void()> action) {
    return Schedule(Timer{0, false, Time::timeAsDouble() + seconds, 0, std::move(action)});
}

Subscription Timers::AfterFrames(std::int64_t frames, std::function<void()> action) {
    return Schedule(Timer{0, true, 0, Time::frameCount() + frames, std::move(action)});
}

void Timers::Tick() {
    if (timers.empty()) return;
    const double now = Time::timeAsDouble() + 1e-9;
    const std::int64_t frame = Time::frameCount();
    auto due = [&](const Timer& t) { return t.byFrames ? t.dueFrame <= frame : t.dueTime <= now; };
    // Move the due timers out first: an action may add or end timers.
    for (auto it = timers.begin(); it != timers.end();) {
        if (due(*it)) {
            firing.push_back(std::move(*it));
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
    // Frame timers first, then by due time, ties in scheduling order: a stable insertion sort,
    // which (unlike std::stable_sort's buffer) allocates nothing; only a few fire at once.
    const auto key = [](const Timer& t) { return t.byFrames ? -1.0 : t.dueTime; };
    for (std::size_t i = 1; i < firing.size(); ++i)
        for (std::size_t j = i; j > 0 && key(firing[j]) < key(firing[j - 1]); --j) std::swap(firing[j], firing[j - 1]);
    std::vector<Timer> batch;
    batch.swap(firing);
    for (Timer& t : batch) t.action();
    batch.clear();
    if (firing.empty()) firing.swap(batch);  // keep the capacity for the next tick
}

void Timers::Reset() {
    timers.clear();
    firing.clear();
}

std::size_t Timers::pendingCount() { return timers.size(); }

namespace rx {

Observable<Unit> TimerFrames(std::int64_t frames) {
    return Observable<Unit>([frames](Observable<Unit>::Observer o) {
        return Timers::AfterFrames(frames, [o = std::move(o)] { o(Unit{}); });
    });
}

Observable<Unit> Timer(double seconds) {
    return Observable<Unit>([seconds](Observable<Unit>::Observer o) {
        return Timers::After(seconds, [o = std::move(o)] { o(Unit{}); });
    });
}

}  // namespace rx
}  // namespace engine
