/*
 * Installs a desktop implementation of each device service whose option is on, and leaves the
 * services of the other options untouched.
 */
#include "content/DesktopDevice.h"

#include "device/RatingPopup.h"
#include "engine/bridge/Device.h"
#include "engine/bridge/JsonLinesAnalytics.h"
#include "engine/bridge/RumbleVibrator.h"
#include "engine/bridge/StandInAdNetwork.h"
#include "engine/prefs/DataDirectory.h"

namespace content {

void InstallDesktopDevice(const DesktopDeviceOptions& options) {
    using engine::bridge::Device;
    // Each unique_ptr passes ownership of a new object to Device, and no flag depends on another.
    if (options.ads) Device::Install(std::make_unique<engine::bridge::StandInAdNetwork>());
    if (options.analytics)
        Device::Install(std::make_unique<engine::bridge::JsonLinesAnalytics>(engine::DataDirectory::Get()));
    if (options.rating) Device::Install(std::make_unique<RatingPopup>());
    if (options.window) Device::Install(std::make_unique<engine::bridge::RumbleVibrator>());
}

}  // namespace content
