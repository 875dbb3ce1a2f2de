// A heap-allocation counter loaded into a program from outside (LD_PRELOAD), for counting the
// allocations of a binary built without its own counter:
//
//   LD_PRELOAD=build/bench/preload/libcount_allocations.so build/app/snowball --headless --stats ...
//
// It interposes the C allocator (malloc, calloc, realloc and the aligned forms), so operator new,
// the C libraries and Bullet's allocator are all seen. A program that wants per-frame figures finds
// `preloaded_allocation_count` with dlsym; at exit the total goes to stderr either way. At load it
// makes one allocation of each kind and stops the program if one goes uncounted.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<long long> count{0};

void CountOne() { count.fetch_add(1, std::memory_order_relaxed); }

void* volatile sink = nullptr;

template <class F>
void RequireCounted(const char* what, F allocate) {
    const long long before = count.load();
    allocate();
    if (count.load() > before) return;
    std::fprintf(stderr, "count_allocations: an allocation by %s went uncounted\n", what);
    std::abort();
}

struct AtLoadAndExit {
    AtLoadAndExit() {
        RequireCounted("malloc", [] { sink = std::malloc(24); std::free(sink); });
        RequireCounted("calloc", [] { sink = std::calloc(3, 8); std::free(sink); });
        RequireCounted("realloc", [] { sink = std::realloc(nullptr, 24); std::free(sink); });
        RequireCounted("aligned_alloc", [] { sink = std::aligned_alloc(64, 64); std::free(sink); });
        RequireCounted("operator new", [] { int* p = new int(1); sink = p; delete p; });
        count.store(0);
    }
    ~AtLoadAndExit() { std::fprintf(stderr, "count_allocations: %lld heap allocations\n", count.load()); }
};
AtLoadAndExit atLoadAndExit;
}  // namespace

extern "C" {
__attribute__((visibility("default"))) long long preloaded_allocation_count() {
    return count.load(std::memory_order_relaxed);
}

void* malloc(std::size_t size) {
    CountOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    CountOne();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    if (size != 0) CountOne();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    CountOne();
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
