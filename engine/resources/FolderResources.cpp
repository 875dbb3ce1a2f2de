#include "engine/resources/FolderResources.h"

#include <fstream>
#include <iterator>

namespace engine {

std::optional<std::string> FolderResources::Read(std::string_view name) const {
    const std::filesystem::path file = root_ / std::filesystem::path(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // One read of the whole file (the fonts are megabytes; a character at a time took ~17 M
    // instructions at start-up).
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size) || in.gcount() != size) return std::nullopt;
    return bytes;
}

std::vector<std::string> FolderResources::List(std::string_view folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / std::filesystem::path(folder), ec))
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace engine
