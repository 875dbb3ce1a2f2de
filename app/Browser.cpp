#include "app/Desktop.h"

namespace desktop {

std::optional<std::filesystem::path> InstalledResources() { return std::nullopt; }
std::optional<std::filesystem::path> DefaultLogFile() { return std::nullopt; }
// A page has no threads of its own to spare for a file writer or a controller's motor, and no
// rating dialog to show.
PlatformDevices Devices() { return {.analyticsFile = false, .ratingPopup = false, .rumble = false}; }

}  // namespace desktop
