// Counts heap allocations by interposing the C allocator itself (malloc, calloc, realloc and the
// aligned forms), so it sees every allocation of the process: operator new, the C libraries and
// anything built over malloc. Include from exactly one source file of a program (the game binary,
// each benchmark). At start-up it checks that it sees malloc and operator new and stops the program
// when it misses one, so a figure of 0 always means nothing was allocated. Under the address or the
// thread sanitizer, which own the allocator, nothing is interposed and `kCounting` is false.
//
// While `probe` is set, every allocation also calls it (never from inside itself), so a program
// can find out where the allocations of a stretch come from (bench/AllocationProbe.h).
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ENGINE_ALLOCATION_COUNTING 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ENGINE_ALLOCATION_COUNTING 0
#endif
#endif
#ifndef ENGINE_ALLOCATION_COUNTING
#define ENGINE_ALLOCATION_COUNTING 1
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace engine::allocation {
inline constexpr bool kCounting = ENGINE_ALLOCATION_COUNTING;
inline std::atomic<long long> count{0};

// Called for each allocation while set; allocations the probe makes itself are counted but not probed.
inline void (*volatile probe)(std::size_t size) = nullptr;
inline thread_local bool inProbe = false;

inline void CountOne(std::size_t size = 0) {
    count.fetch_add(1, std::memory_order_relaxed);
    if (auto* p = probe; p && !inProbe) {
        inProbe = true;
        p(size);
        inProbe = false;
    }
}
inline long long Count() { return count.load(std::memory_order_relaxed); }

// Allocations made while `body` runs.
template <class F>
long long CountDuring(F&& body) {
    const long long before = Count();
    body();
    return Count() - before;
}

// Stops the program unless `allocate` is seen making at least one allocation.
inline void RequireSeen(const char* what, void (*allocate)()) {
    if (!kCounting) {
        std::fprintf(stderr, "allocation counter: off under a sanitizer; figures would be wrong\n");
        std::abort();
    }
    if (CountDuring(allocate) >= 1) return;
    std::fprintf(stderr, "allocation counter: an allocation by %s went uncounted\n", what);
    std::abort();
}

inline void* volatile sink = nullptr;
#if ENGINE_ALLOCATION_COUNTING
struct SelfCheck {
    SelfCheck() {
        RequireSeen("malloc", [] {
            sink = std::malloc(24);
            std::free(sink);
        });
        RequireSeen("operator new", [] {
            int* p = new int(1);
            sink = p;
            delete p;
        });
    }
};
inline SelfCheck selfCheck;
#endif
}  // namespace engine::allocation

#if ENGINE_ALLOCATION_COUNTING
extern "C" {
void* malloc(std::size_t size) {
    engine::allocation::CountOne(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    engine::allocation::CountOne(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    if (size != 0) engine::allocation::CountOne(size);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    engine::allocation::CountOne(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
#endif
