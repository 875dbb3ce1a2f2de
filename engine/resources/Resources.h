// The built-in resources, loaded by a relative path such as "Settings/AdManager" or
// "Configs/AppConfig", through one ResourceReader for the whole process. The reader is the folder
// $SNOWBALL_RESOURCES when set, else the one the app installed, else the source tree's resources/
// folder. A path names a file exactly, or without its extension ("Lang/en" finds "Lang/en.json" when
// there is no "Lang/en"); absolute paths and paths that climb out with ".." name nothing. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/ResourceReader.h"

namespace engine {

class Resources {
public:
    // Installs the reader every resource read goes through; null goes back to the default.
    static void Use(std::shared_ptr<const ResourceReader> reader);
    // Use(a FolderResources of `root`); an empty path goes back to the default.
    static void SetRoot(std::filesystem::path root);
    static const ResourceReader& Reader();
    // Changes whenever the reader in use changes, so caches of what was read know to read again.
    static std::uint64_t Version();

    // The name of the file the path gives, or none.
    static std::optional<std::string> Find(std::string_view path);
    static std::optional<std::string> Load(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path) { return Load(path); }
    static bool Exists(std::string_view path) { return Find(path).has_value(); }
};

}  // namespace engine
