/*
 * Resolves relative resource names to files under a root chosen afresh on each call, so a changed
 * environment variable or SetRoot takes effect at once. Find does the lookup and LoadText reads
 * what it finds.
 */
#include "engine/prefs/Resources.h"

#include <cstdlib>

#include "engine/prefs/AtomicFile.h"

namespace engine {

namespace {
std::filesystem::path& Given() {
    static std::filesystem::path given;
    return given;
}
}  // namespace

void Resources::SetRoot(std::filesystem::path root) { Given() = std::move(root); }

std::filesystem::path Resources::Root() {
    if (const char* env = std::getenv("SNOWBALL_RESOURCES"); env && *env) return env;
    if (!Given().empty()) return Given();
    return SNOWBALL_RESOURCES_DIR;
}

bool Resources::RootIs(const std::filesystem::path& root) {
    // Follows the same order of choices as Root(), so the two must change together. The comparison
    // is textual: "res" and "res/" differ.
    if (const char* env = std::getenv("SNOWBALL_RESOURCES"); env && *env) return root.native() == env;
    if (!Given().empty()) return root.native() == Given().native();
    return root.native() == SNOWBALL_RESOURCES_DIR;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path) {
    std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) return std::nullopt;
    // Whole components are compared: "a/../b" is refused, "a..b" is not.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    std::filesystem::path exact = Root() / relative;
    if (std::filesystem::is_regular_file(exact, ec)) return exact;
    if (relative.has_extension()) return std::nullopt;
    // A missing folder sets ec and gives an empty loop. Among files sharing a stem, the first in
    // directory order wins.
    for (const auto& entry : std::filesystem::directory_iterator(exact.parent_path(), ec))
        if (entry.is_regular_file(ec) && entry.path().stem() == relative.filename()) return entry.path();
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Find(path);
    return file ? AtomicFile::Read(*file) : std::nullopt;
}

}  // namespace engine
