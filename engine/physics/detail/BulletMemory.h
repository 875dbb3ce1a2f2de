// Bullet's memory: its small blocks (broadphase tree nodes, proxies, per-pair algorithms and
// manifolds, solver arrays) come from free lists of a few size classes carved from large chunks and
// kept for the run, so once a world has met its busiest moment, stepping it takes nothing from the
// C heap. Larger blocks go to malloc as before. Implementation only; Bullet runs on the main thread.
#pragma once

#include <cstddef>

namespace engine::detail {

// Points Bullet's allocator at the pools; safe to call again. Blocks Bullet took from malloc
// before are still freed to malloc.
void UseBulletMemoryPools();
// Blocks taken from the C heap for the pools so far, in bytes (for tests and benchmarks).
std::size_t bulletPoolBytes();

}  // namespace engine::detail
