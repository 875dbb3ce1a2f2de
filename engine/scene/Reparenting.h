// How many times any transform in the process has changed its parent: a mirror of the scene that
// keeps what hangs under which root (the physics world's trees) looks again only after one.
#pragma once

#include <cstdint>

namespace engine {

std::uint64_t ReparentCount();

}  // namespace engine
