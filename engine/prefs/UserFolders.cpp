/*
 * Works out per-user folders from environment variables, falling back to paths under HOME.
 * Pictures also consults the user-dirs file between those two steps.
 */
#include "engine/prefs/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace engine {

namespace {
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // A relative or empty value is treated like an unset one, so callers go on to their next
    // choice.
    if (value && value[0] == '/') return std::filesystem::path(value);
    return std::nullopt;
}

std::optional<std::filesystem::path> EnvOrHome(const char* name, const char* underHome) {
    if (auto env = AbsoluteEnv(name)) return env;
    if (auto home = AbsoluteEnv("HOME")) return *home / underHome;
    return std::nullopt;
}

// The value of `key` in a user-dirs.dirs file: lines like XDG_PICTURES_DIR="$HOME/Bilder", where
// only a leading $HOME is expanded and anything not absolute after that is ignored.
std::optional<std::filesystem::path> UserDir(const std::filesystem::path& file, const std::string& key,
                                             const std::filesystem::path& home) {
    std::ifstream in(file);
    std::string line;
    const std::string prefix = key + "=\"";
    while (std::getline(in, line)) {
        // The size test makes sure the closing quote is not the opening one: a line that is just
        // the prefix also ends in a quote.
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // With home /home/u, "$HOME/Bilder" loses its first 5 characters and becomes
        // /home/u/Bilder.
        if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
        // An unusable value does not end the search; a later line for the same key may still
        // match.
        if (!value.empty() && value[0] == '/') return std::filesystem::path(value);
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::filesystem::path> UserFolders::DataHome() { return EnvOrHome("XDG_DATA_HOME", ".local/share"); }
std::optional<std::filesystem::path> UserFolders::StateHome() { return EnvOrHome("XDG_STATE_HOME", ".local/state"); }

std::optional<std::filesystem::path> UserFolders::Pictures() {
    if (auto env = AbsoluteEnv("XDG_PICTURES_DIR")) return env;
    const auto home = AbsoluteEnv("HOME");
    if (!home) return std::nullopt;
    const auto config = EnvOrHome("XDG_CONFIG_HOME", ".config");
    // config always has a value here, because HOME is known to be set. A file that cannot be
    // opened yields no lines and leads to the default below.
    if (auto named = UserDir(*config / "user-dirs.dirs", "XDG_PICTURES_DIR", *home)) return named;
    return *home / "Pictures";
}

}  // namespace engine
