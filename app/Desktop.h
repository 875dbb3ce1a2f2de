// What the binary takes from the platform it runs on: on the desktop, the resources an installed
// game carries beside itself, the log file in the user's state folder, and the device side's
// analytics file, rating popup and controller rumble (Desktop.cpp); in a browser none of these,
// where the page gives the folders and the device side is the stand-in adverts alone (Browser.cpp).
#pragma once

#include <filesystem>
#include <optional>

namespace desktop {

// The resources folder an installed binary carries beside it (<prefix>/share/snowball/resources for
// <prefix>/bin/snowball), when there is one.
std::optional<std::filesystem::path> InstalledResources();

// $XDG_STATE_HOME/snowball/snowball.log (default ~/.local/state/...), or none without a home.
std::optional<std::filesystem::path> DefaultLogFile();

struct PlatformDevices {
    bool analyticsFile = true;  // analytics as JSON lines in the data folder (a writer thread)
    bool ratingPopup = true;    // the in-game rating popup; without it, the null dialog
    bool rumble = true;         // a game controller's rumble (a thread of its own)
};
PlatformDevices Devices();

}  // namespace desktop
