/*
 * Installs one device service for each option that is on; an option that is off makes no call
 * here, so whatever stood in that place stays.
 */
#include "content/desktop/DesktopDevice.h"

#include "config/Lang.h"
#include "config/LangText.h"
#include "device/RatingPopup.h"
#include "engine/bridge/Device.h"
#include "engine/bridge/JsonLinesAnalytics.h"
#include "engine/bridge/RumbleVibrator.h"
#include "engine/bridge/StandInAdNetwork.h"
#include "engine/prefs/DataDirectory.h"

namespace content {

void InstallDesktopDevice(const DesktopDeviceOptions& options) {
    using engine::bridge::Device;
    if (options.ads) {
        engine::bridge::StandInAdSettings ads;
        // Runs whenever the network asks for a text, not at install, so LangText::Source() is
        // consulted anew each time.
        ads.translate = [](const std::string& source) { return LangText::Source().translate(source); };
        Device::Install(std::make_unique<engine::bridge::StandInAdNetwork>(ads));
    }
    if (options.analytics)
        Device::Install(std::make_unique<engine::bridge::JsonLinesAnalytics>(engine::DataDirectory::Get()));
    if (options.rating) Device::Install(std::make_unique<RatingPopup>());
    if (options.window) Device::Install(std::make_unique<engine::bridge::RumbleVibrator>());
}

}  // namespace content
