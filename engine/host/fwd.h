// Forward declarations of engine/host.
#pragma once

namespace engine {
class Engine;
struct EngineOptions;
}  // namespace engine
