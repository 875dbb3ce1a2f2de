// Forward declarations of engine/input.
#pragma once

namespace engine {
enum class Key;
class Input;
}  // namespace engine
