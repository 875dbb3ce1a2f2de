// Forward declarations of engine/resources.
#pragma once

namespace engine {
class FolderResources;
class MemoryResources;
class ResourceReader;
class Resources;
}  // namespace engine
