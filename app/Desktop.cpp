/*
 * Answers the desktop's platform questions from the running system, with nullopt wherever the
 * binary's path, the resources folder or the state folder cannot be found.
 */
#include "app/Desktop.h"

#include <system_error>

#include "engine/prefs/UserFolders.h"

namespace desktop {

std::optional<std::filesystem::path> InstalledResources() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    // Built from the binary's own path, so the working directory does not matter.
    const std::filesystem::path beside = (exe.parent_path() / SNOWBALL_INSTALLED_RESOURCES).lexically_normal();
    if (!std::filesystem::is_directory(beside, ec)) return std::nullopt;
    return beside;
}

std::optional<std::filesystem::path> DefaultLogFile() {
    auto state = engine::UserFolders::StateHome();
    if (!state) return std::nullopt;
    return *state / "snowball" / "snowball.log";
}

PlatformDevices Devices() { return {}; }

}  // namespace desktop
