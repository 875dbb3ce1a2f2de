#include "engine/prefs/DataDirectory.h"

#include <cstdlib>
#include <utility>

namespace engine {

namespace {
constexpr const char* kAppDirectoryName = "snowball";
std::filesystem::path& Given() {
    static std::filesystem::path given;
    return given;
}

// An environment path counts only when absolute, as the XDG rules ask.
const char* AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}
}  // namespace

std::filesystem::path DataDirectory::Set(std::filesystem::path directory) {
    return std::exchange(Given(), std::move(directory));
}

std::filesystem::path DataDirectory::Get() {
    if (!Given().empty()) return Given();
    if (const char* xdg = AbsoluteEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / kAppDirectoryName;
    if (const char* home = AbsoluteEnv("HOME")) return std::filesystem::path(home) / ".local/share" / kAppDirectoryName;
    // No home at all (a bare service account): the working directory still lets the game run.
    return std::filesystem::current_path() / ("." + std::string(kAppDirectoryName));
}

}  // namespace engine
