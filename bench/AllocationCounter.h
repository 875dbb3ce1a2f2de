// Counts heap allocations by interposing the C allocator itself (malloc, calloc, realloc and the
// aligned forms), so it sees every allocation of the process: operator new, the C libraries, and
// Bullet's allocator, which takes its memory from malloc. Include from exactly one source file of a
// benchmark program. At start-up the counter checks that it sees each kind and stops the program
// when it misses one, so a figure of 0 always means nothing was allocated.
#pragma once

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace bench {
inline std::atomic<long long> allocations{0};

inline void CountOne() { allocations.fetch_add(1, std::memory_order_relaxed); }

// Allocations made while `body` runs.
template <class F>
long long CountAllocations(F&& body) {
    long long before = allocations.load(std::memory_order_relaxed);
    body();
    return allocations.load(std::memory_order_relaxed) - before;
}

namespace detail {
// One allocation of each kind must be seen, or every figure the program prints would be a lie.
struct CounterSelfCheck {
    CounterSelfCheck() {
        struct Kind {
            const char* name;
            void (*allocate)();
        };
        static void* volatile sink = nullptr;
        const Kind kinds[] = {
            {"malloc", [] { sink = std::malloc(24); std::free(sink); }},
            {"operator new", [] {
                int* p = new int(1);
                sink = p;
                delete p;
            }},
            {"Bullet's allocator", [] { sink = btAlignedAlloc(48, 16); btAlignedFree(sink); }},
        };
        for (const Kind& k : kinds) {
            if (CountAllocations(k.allocate) >= 1) continue;
            std::fprintf(stderr, "allocation counter: an allocation by %s went uncounted\n", k.name);
            std::abort();
        }
    }
};
inline CounterSelfCheck counterSelfCheck;
}  // namespace detail
}  // namespace bench

extern "C" {
void* malloc(std::size_t size) {
    bench::CountOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    bench::CountOne();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    if (size != 0) bench::CountOne();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    bench::CountOne();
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
