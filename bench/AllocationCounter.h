// The allocation counter for benchmark programs (see engine/core/AllocationCounter.h), which also
// makes sure at start-up that it sees Bullet's allocator. Include from exactly one source file of a
// benchmark program.
#pragma once

#include <LinearMath/btAlignedAllocator.h>

#include <utility>

#include "engine/core/AllocationCounter.h"

namespace bench {
inline long long Allocations() { return engine::allocation::Count(); }

// Allocations made while `body` runs.
template <class F>
long long CountAllocations(F&& body) {
    return engine::allocation::CountDuring(std::forward<F>(body));
}

namespace detail {
struct BulletSelfCheck {
    BulletSelfCheck() {
        engine::allocation::RequireSeen("Bullet's allocator", [] {
            engine::allocation::sink = btAlignedAlloc(48, 16);
            btAlignedFree(engine::allocation::sink);
        });
    }
};
inline BulletSelfCheck bulletSelfCheck;
}  // namespace detail
}  // namespace bench
