// Built-in resources loaded by a relative path such as "Settings/AdManager" or "Configs/AppConfig".
// The root is $SNOWBALL_RESOURCES when set, else the one the app gave, else the source tree's
// resources/ folder. A path names a file exactly, or without its extension ("Lang/en" finds
// "Lang/en.json" when there is no "Lang/en"). Main thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // An empty path goes back to the default.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();
    // Whether Root() is `root` now, compared without building a path (for caches checked often).
    static bool RootIs(const std::filesystem::path& root);
    // The file the path names, or none (also for absolute paths and paths that climb out with "..").
    static std::optional<std::filesystem::path> Find(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
    static bool Exists(std::string_view path) { return Find(path).has_value(); }
};

}  // namespace engine
