/*
 * Drives coroutine sequences from two per-frame hooks. Start wraps a coroutine in a Runner, lists
 * it in `runners` and runs it to its first wait; each co_await then records in the runner what it
 * waits for, and a later tick resumes the innermost coroutine once that is due. Stopping,
 * finishing or losing the owner only marks a runner done, and the Prune that closes a tick drops
 * it together with its frames. Frames and runners take their memory from the block free lists.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

namespace engine {

namespace {
// Holds the lasting owning references; a SequenceHandle has only a weak one and keeps no sequence
// alive.
std::vector<std::shared_ptr<detail::Runner>> runners;

// Freed coroutine frames and runners, kept for reuse in free lists by 64-byte size class up to
// 4 KiB (larger blocks go straight to the heap). A free block holds the link to the next one, so
// giving a block back never allocates. Main thread only, like the sequences themselves.
struct FreeBlock {
    FreeBlock* next;
};
constexpr std::size_t kBlockClass = 64;
constexpr std::size_t kBlockClasses = 64;
constexpr std::size_t kBlocksPerSlab = 16;
FreeBlock* freeBlocks[kBlockClasses] = {};

// Rounds up to whole 64-byte units: 1 to 64 bytes give class 1, 65 gives 2, 4096 gives 64 and 4097
// gives 65, which is past the lists.
std::size_t BlockClassOf(std::size_t size) { return (size + kBlockClass - 1) / kBlockClass; }

void* TakeBlock(std::size_t size) {
    const std::size_t c = BlockClassOf(size);
    if (c == 0 || c > kBlockClasses) return ::operator new(size);
    if (!freeBlocks[c - 1]) {
        // Blocks come in slabs, so a burst of new sequences (a ball made by every contestant at
        // once) seldom needs the heap mid-match; they are never given back.
        auto* slab = static_cast<unsigned char*>(::operator new(kBlocksPerSlab * c * kBlockClass));
        // Cuts the slab into blocks of c * 64 bytes and links each one in. For class 3 they start
        // at 0, 192, 384 and so on up to 2880.
        for (std::size_t i = 0; i < kBlocksPerSlab; ++i) {
            auto* block = reinterpret_cast<FreeBlock*>(slab + i * c * kBlockClass);
            block->next = freeBlocks[c - 1];
            freeBlocks[c - 1] = block;
        }
    }
    FreeBlock* block = freeBlocks[c - 1];
    freeBlocks[c - 1] = block->next;
    return block;
}

// `size` must be the size passed to TakeBlock: it alone decides whether the block returns to a
// list or to the heap, and to which list.
void GiveBlock(void* p, std::size_t size) noexcept {
    const std::size_t c = BlockClassOf(size);
    if (c == 0 || c > kBlockClasses) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = freeBlocks[c - 1];
    freeBlocks[c - 1] = block;
}

// Lets allocate_shared draw on the free lists. It holds no state, so any two compare equal and one
// may free what another allocated; the converting constructor is needed because allocate_shared
// rebinds it to its own internal type.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }
};

// The old wait is cleared before resuming because the body arms its next wait during resume();
// clearing afterwards would wipe that out.
void Resume(detail::Runner& r) {
    r.wait.kind = detail::WaitKind::None;
    r.wait.predicate = nullptr;
    r.leaf.resume();
}

// The owner pointer is only tested for null, as it may dangle. Whether the owner still lives is
// asked by index and generation, and one already being destroyed counts as gone.
bool OwnerGone(const detail::Runner& r) {
    if (!r.owner) return false;
    Object* o = Object::Find(ObjectId{static_cast<std::uint32_t>(r.ownerIndex), static_cast<std::uint32_t>(r.ownerGeneration)});
    return !o || o->destroying();
}

bool Due(const detail::Runner& r) {
    switch (r.wait.kind) {
        case detail::WaitKind::None:
            return true;
        case detail::WaitKind::GameSeconds:
            // The small tolerance keeps rounding in the summed time from costing an extra frame.
            return Time::timeAsDouble() + 1e-9 >= r.wait.until;
        case detail::WaitKind::RealSeconds:
            return static_cast<double>(Time::unscaledTime()) + 1e-9 >= r.wait.until;
        case detail::WaitKind::Frames:
            // frames(1) awaited in frame 10 stores 11, so the tick of frame 11 resumes it.
            return Time::frameCount() >= r.wait.frame;
        case detail::WaitKind::EndOfFrame:
            // Left to TickEndOfFrame, which tests for this kind itself.
            return false;
        case detail::WaitKind::Until:
            return r.wait.predicate && r.wait.predicate();
    }
    return false;
}

// Runs only after a walk, since erasing shifts the indexes the ticks use.
void Prune() {
    std::erase_if(runners, [](const std::shared_ptr<detail::Runner>& r) { return r->done; });
}
}  // namespace

// Destroying the root is enough: a nested Sequence lives in the frame that awaits it, so its frame
// goes down with its parent's.
detail::Runner::~Runner() {
    if (root) root.destroy();
}

void* Sequence::promise_type::operator new(std::size_t size) { return TakeBlock(size); }

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept { GiveBlock(frame, size); }

// Ends the exception here, so it is logged and does not reach the tick that resumed the coroutine.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("sequence stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("sequence stopped by an exception");
    }
    if (runner) runner->done = true;
}

// A nested sequence hands control straight back to its awaiting parent, in the same tick and
// without deepening the stack. The outermost one marks the runner done and returns to whoever
// called resume(); its frame stays suspended until the runner dies.
std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.runner) p.runner->leaf = p.continuation;
        return p.continuation;
    }
    if (p.runner) p.runner->done = true;
    return std::noop_coroutine();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

// The child shares the caller's runner, so a wait at any depth arms the same Wait. Returning its
// handle starts it at once, as it was still suspended at its beginning.
std::coroutine_handle<> Sequence::Enter(std::coroutine_handle<> parent, detail::Runner* runner) noexcept {
    handle_.promise().continuation = parent;
    handle_.promise().runner = runner;
    if (runner) runner->leaf = handle_;
    return handle_;
}

// Only marks the runner; the frame and its locals live on until they are pruned. A sequence can
// therefore stop itself, and runs on to its next suspension.
void SequenceHandle::Stop() {
    auto r = runner_.lock();
    if (!r || r->done) return;
    r->done = true;
    // The frames are destroyed with the runner when the scheduler drops it; drop it now unless a
    // tick is walking the list (then the tick prunes it).
    r->wait.kind = detail::WaitKind::EndOfFrame;  // never resumed again
}

bool SequenceHandle::running() const {
    auto r = runner_.lock();
    return r && !r->done;
}

Subscription SequenceHandle::AsSubscription() const {
    return Subscription([h = *this]() mutable { h.Stop(); });
}

void Sequences::AttachTo(App& app) {
    StopAll();
    app.AddHook(Phase::Sequences, [] { Tick(); }, 0);
    app.AddHook(Phase::EndOfFrame, [] { TickEndOfFrame(); }, 0);
}

// An empty sequence yields an empty handle. A body that never waits is already finished on return,
// so its handle reports not running.
SequenceHandle Sequences::Start(Sequence sequence) {
    auto runner = std::allocate_shared<detail::Runner>(BlockAllocator<detail::Runner>{});
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    h.promise().runner = runner.get();
    runner->root = h;
    runner->leaf = h;
    runners.push_back(runner);
    Resume(*runner);
    return SequenceHandle(runner);
}

// The owner is recorded after the body has run to its first wait, so that first stretch is not
// tied to it.
SequenceHandle Sequences::Start(Component& owner, Sequence sequence) {
    SequenceHandle handle = Start(std::move(sequence));
    if (auto r = handle.runner_.lock(); r && !r->done) {
        r->owner = &owner;
        r->ownerIndex = owner.id().index;
        r->ownerGeneration = owner.id().generation;
    }
    return handle;
}

void Sequences::Tick() {
    // Index walk: sequences started during the tick join from the next frame.
    for (std::size_t i = 0, n = runners.size(); i < n; ++i) {
        // The copy keeps the runner alive and reachable if the resumed body starts sequences and
        // the vector reallocates.
        std::shared_ptr<detail::Runner> r = runners[i];
        // Checked before Due so that an until() predicate is not called once its owner is gone.
        if (!r->done && OwnerGone(*r)) r->done = true;
        if (!r->done && Due(*r)) Resume(*r);
    }
    Prune();
}

// Each runner is visited once per walk, so a body that awaits end_of_frame again resumes in the
// next frame.
void Sequences::TickEndOfFrame() {
    for (std::size_t i = 0, n = runners.size(); i < n; ++i) {
        std::shared_ptr<detail::Runner> r = runners[i];
        if (!r->done && OwnerGone(*r)) r->done = true;
        if (!r->done && r->wait.kind == detail::WaitKind::EndOfFrame) Resume(*r);
    }
    Prune();
}

void Sequences::StopAll() { runners.clear(); }

std::size_t Sequences::runningCount() {
    return static_cast<std::size_t>(std::count_if(runners.begin(), runners.end(), [](auto& r) { return !r->done; }));
}

namespace wait::detail_ {
// These read the clocks that Due compares against, and spare the header from including Time.h.
double Now() { return Time::timeAsDouble(); }
double RealNow() { return Time::unscaledTime(); }
std::int64_t Frame() { return Time::frameCount(); }
}  // namespace wait::detail_

}  // namespace engine
