// Where the desktop binary finds its files: the resources an installed game carries beside itself,
// and the log file in the user's state folder.
#pragma once

#include <filesystem>
#include <optional>

namespace desktop {

// The resources folder an installed binary carries beside it (<prefix>/share/snowball/resources for
// <prefix>/bin/snowball), when there is one.
std::optional<std::filesystem::path> InstalledResources();

// $XDG_STATE_HOME/snowball/snowball.log (default ~/.local/state/...), or none without a home.
std::optional<std::filesystem::path> DefaultLogFile();

}  // namespace desktop
