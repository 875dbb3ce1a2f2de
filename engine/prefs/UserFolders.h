// The user's folders by the XDG base-directory and user-dirs rules: where data, state (logs) and
// pictures go. Environment paths count only when absolute. Nothing is created here. Main thread.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

class UserFolders {
public:
    // $XDG_DATA_HOME, else ~/.local/share; none without a home.
    static std::optional<std::filesystem::path> DataHome();
    // $XDG_STATE_HOME, else ~/.local/state; none without a home.
    static std::optional<std::filesystem::path> StateHome();
    // XDG_PICTURES_DIR as the environment or ~/.config/user-dirs.dirs (under $XDG_CONFIG_HOME) names
    // it, else ~/Pictures; none without a home.
    static std::optional<std::filesystem::path> Pictures();
};

}  // namespace engine
