// Chooses the device side of the desktop game once at start: the stand-in ad network (or none
// with `ads` off), analytics to a JSON-lines file in the data folder, the rating popup (or none),
// and a game controller's rumble in a window. Call before the scene is built. Main thread.
#pragma once

namespace content {

struct DesktopDeviceOptions {
    bool ads = true;
    bool rating = true;  // the in-game rating popup; off: the null dialog
    bool window = true;     // a controller's rumble
    bool analytics = true;  // off: the null analytics
};

void InstallDesktopDevice(const DesktopDeviceOptions& options);

}  // namespace content
