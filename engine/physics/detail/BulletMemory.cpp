/*
 * Serves Bullet's small allocations from free lists by size and passes the rest to malloc.
 * Allocate rounds a request up to a size class, then reuses a freed block of that class or carves
 * a new one from the current chunk. Free tells pool blocks from malloc blocks by address and reads
 * the class from the header in front of the block. The shared state has no lock, so both must run
 * on one thread.
 */
#include "engine/physics/detail/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace engine::detail {

namespace {

constexpr std::size_t kStep = 16;                  // size classes of 16, 32, … bytes
constexpr std::size_t kClasses = 32;               // up to 512 bytes
constexpr std::size_t kHeader = 16;                // the class, before each block (keeps 16-byte alignment)
constexpr std::size_t kChunkBytes = 256 * 1024;

struct Pools {
    struct Chunk {
        std::uintptr_t begin, end;
    };
    std::array<void*, kClasses + 1> free{};  // singly linked through the blocks' first word
    std::vector<Chunk> chunks;                // sorted by address
    std::uintptr_t cursor = 0, limit = 0;
    std::size_t bytes = 0;

    Pools() { chunks.reserve(1024); }

    // When the request does not fit, the rest of the current chunk is given up. The largest carve
    // is 16 + 512 = 528 bytes, so at most 512 bytes are lost.
    void* Carve(std::size_t size) {
        if (cursor + size > limit) {
            auto* chunk = static_cast<unsigned char*>(std::malloc(kChunkBytes));
            if (!chunk) return nullptr;
            const auto begin = reinterpret_cast<std::uintptr_t>(chunk);
            chunks.insert(std::upper_bound(chunks.begin(), chunks.end(), begin,
                                           [](std::uintptr_t a, const Chunk& c) { return a < c.begin; }),
                          Chunk{begin, begin + kChunkBytes});
            cursor = begin;
            limit = begin + kChunkBytes;
            bytes += kChunkBytes;
        }
        void* block = reinterpret_cast<void*>(cursor);
        cursor += size;
        return block;
    }

    bool Owns(const void* p) const {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        // Finds the first chunk that begins above the address; the one before it is the only chunk
        // that can hold it.
        auto it = std::upper_bound(chunks.begin(), chunks.end(), at, [](std::uintptr_t a, const Chunk& c) { return a < c.begin; });
        return it != chunks.begin() && at < std::prev(it)->end;
    }
};

Pools& ThePools() {
    static Pools* pools = new Pools();  // never destroyed: Bullet may free blocks during exit
    return *pools;
}

void* Allocate(std::size_t size) {
    // 20 bytes give (20 + 15) / 16 = class 2, a block of 32 bytes plus the header.
    const std::size_t k = (size + kStep - 1) / kStep;
    if (k == 0 || k > kClasses) return std::malloc(size);
    Pools& pools = ThePools();
    unsigned char* block;
    if (void* reused = pools.free[k]) {
        pools.free[k] = *static_cast<void**>(reused);
        block = static_cast<unsigned char*>(reused) - kHeader;
    } else {
        block = static_cast<unsigned char*>(pools.Carve(kHeader + k * kStep));
        if (!block) return nullptr;
        *reinterpret_cast<std::size_t*>(block) = k;
    }
    return block + kHeader;
}

void Free(void* p) {
    if (!p) return;
    Pools& pools = ThePools();
    // Must come before the header is read: a block from malloc has none.
    if (!pools.Owns(p)) {
        std::free(p);
        return;
    }
    const std::size_t k = *reinterpret_cast<const std::size_t*>(static_cast<unsigned char*>(p) - kHeader);
    *static_cast<void**>(p) = pools.free[k];
    // The header stays intact while the block is on the list, so reuse need not write the class
    // again.
    pools.free[k] = p;
}

}  // namespace

void UseBulletMemoryPools() { btAlignedAllocSetCustom(Allocate, Free); }

std::size_t bulletPoolBytes() { return ThePools().bytes; }

}  // namespace engine::detail
