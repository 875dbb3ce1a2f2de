// Timed sequences as C++20 coroutines. A function returning Sequence may `co_await`:
//   wait::seconds(s)        game seconds (scaled by Time::timeScale)
//   wait::real_seconds(s)   unscaled seconds
//   wait::frames(n)         n rendered frames (wait::frames(1) = next frame)
//   wait::end_of_frame()    the end of this frame, after rendering
//   wait::until(pred)       the first frame on which pred() is true
//   another Sequence        runs it to its end, then goes on
// Sequences::Start runs the body at once up to its first wait and returns a handle that stops it.
// Waits are checked once per frame in the Sequences phase (end_of_frame in the EndOfFrame phase).
// Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/rx/Subscription.h"

namespace engine {

class App;
class Component;

namespace detail {
enum class WaitKind { None, GameSeconds, RealSeconds, Frames, EndOfFrame, Until };
struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::int64_t frame = 0;
    std::function<bool()> predicate;
};
struct Runner {
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;  // the innermost running sequence
    Wait wait;
    Component* owner = nullptr;  // checked through ownerId before use
    std::uint64_t ownerIndex = 0, ownerGeneration = 0;
    bool done = false;
    ~Runner();
};
}  // namespace detail

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        detail::Runner* runner = nullptr;
        std::coroutine_handle<> continuation;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames are reused from a store of freed blocks: sequences start all through play.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a sequence runs it inside the caller's runner.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        return Enter(parent, parent.promise().runner);
    }
    void await_resume() const noexcept {}

private:
    friend class Sequences;
    explicit Sequence(Handle h) : handle_(h) {}
    std::coroutine_handle<> Enter(std::coroutine_handle<> parent, detail::Runner* runner) noexcept;
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

// A handle to a started sequence.
class SequenceHandle {
public:
    SequenceHandle() = default;
    void Stop();
    bool running() const;
    // A subscription whose end stops the sequence (for Component::Own).
    Subscription AsSubscription() const;

private:
    friend class Sequences;
    explicit SequenceHandle(std::weak_ptr<detail::Runner> r) : runner_(std::move(r)) {}
    std::weak_ptr<detail::Runner> runner_;
};

class Sequences {
public:
    static void AttachTo(App& app);
    static SequenceHandle Start(Sequence sequence);
    // Starts a sequence that stops as soon as `owner` is being destroyed.
    static SequenceHandle Start(Component& owner, Sequence sequence);
    static void Tick();
    static void TickEndOfFrame();
    static void StopAll();
    static std::size_t runningCount();
};

namespace wait {

namespace detail_ {
template <class F>
struct Awaiter {
    F arm;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        arm(h.promise().runner->wait);
    }
    void await_resume() const noexcept {}
};
template <class F>
Awaiter<F> Make(F f) {
    return Awaiter<F>{std::move(f)};
}
double Now();
double RealNow();
std::int64_t Frame();
}  // namespace detail_

inline auto seconds(double s) {
    return detail_::Make([s](engine::detail::Wait& w) {
        w.kind = engine::detail::WaitKind::GameSeconds;
        w.until = detail_::Now() + s;
    });
}
inline auto real_seconds(double s) {
    return detail_::Make([s](engine::detail::Wait& w) {
        w.kind = engine::detail::WaitKind::RealSeconds;
        w.until = detail_::RealNow() + s;
    });
}
inline auto frames(std::int64_t n) {
    return detail_::Make([n](engine::detail::Wait& w) {
        w.kind = engine::detail::WaitKind::Frames;
        w.frame = detail_::Frame() + n;
    });
}
inline auto end_of_frame() {
    return detail_::Make([](engine::detail::Wait& w) { w.kind = engine::detail::WaitKind::EndOfFrame; });
}
inline auto until(std::function<bool()> predicate) {
    return detail_::Make([p = std::move(predicate)](engine::detail::Wait& w) mutable {
        w.kind = engine::detail::WaitKind::Until;
        w.predicate = std::move(p);
    });
}

}  // namespace wait
}  // namespace engine
