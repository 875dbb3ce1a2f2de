/*
 * Looks files up by full name in a sorted map, and treats folders as mere name prefixes ending in
 * a slash.
 */
#include "engine/resources/MemoryResources.h"

namespace engine {

std::optional<std::string> MemoryResources::Read(std::string_view name) const {
    auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> MemoryResources::List(std::string_view folder) const {
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    std::vector<std::string> names;
    // Sorted keys keep a prefix's names together, so the first mismatch ends the walk;
    // "Lang/sub/x" is passed over for "Lang".
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.starts_with(prefix); ++it) {
        std::string_view rest = std::string_view(it->first).substr(prefix.size());
        if (rest.find('/') == std::string_view::npos) names.emplace_back(rest);
    }
    return names;
}

}  // namespace engine
