// Where the built-in resources come from: a read-only store of files named by clean relative paths
// ("Settings/MatchTuning.json", "Fonts/NotoSansCJKsc-Regular.otf"). The desktop reads a folder
// (FolderResources), tests and packed builds hand over bytes (MemoryResources). Every resource read
// of the engine and the game goes through one reader, installed with Resources::Use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ResourceReader {
public:
    virtual ~ResourceReader() = default;
    // The whole file a name gives, or none when there is no such file (or it cannot be read).
    virtual std::optional<std::string> Read(std::string_view name) const = 0;
    // The names of the files directly in a folder ("" is the top), in no particular order.
    virtual std::vector<std::string> List(std::string_view folder) const = 0;
    // Where the files come from, for the log ("/usr/share/snowball/resources", "memory").
    virtual std::string Describe() const = 0;
};

}  // namespace engine
