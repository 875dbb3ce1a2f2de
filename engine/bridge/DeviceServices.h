// The other device-side services: the analytics services and their plug-ins, the store-rating
// dialog and the vibrator. Calls come from the main thread. The rating dialog reports the
// player's answer through its report handler, which may be called on any thread.
//
// Writing another backend: implement the interface in your own files and install it with
// Device::Install; a backend that lacks a service answers as the null backend does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::bridge {

class Analytics {
public:
    using Parameters = std::map<std::string, std::string>;
    virtual ~Analytics() = default;
    // The event analytics service.
    virtual void onStart(const std::string& appKey, const std::string& channel) = 0;
    virtual void onEvent(const std::string& name, const std::string& label, const Parameters& parameters) = 0;
    virtual void onEnd() = 0;
    // The install-tracking service.
    virtual void initTracking(const std::string& appKey, const std::string& channel) = 0;
    virtual void trackEvent(const std::string& name) = 0;
    // The attribution service only receives its key.
    virtual void initAttribution(const std::string& key) = 0;
    // The plug-in classes reached by name; false when the class cannot be reached.
    virtual bool hasPlugin(const std::string& className) = 0;
    virtual void pluginInit(const std::string& className) = 0;
    virtual void pluginLogEvent(const std::string& className, const std::string& name, const std::optional<std::string>& json) = 0;
    virtual void pluginSetUserProperty(const std::string& className, const std::string& value, const std::string& property) = 0;
};

class RatingDialog {
public:
    using ReportHandler = std::function<void(const std::string& action)>;
    virtual ~RatingDialog() = default;
    virtual void setFirstShowTime(int time) = 0;
    virtual void showRatingDialogUntilPermit() = 0;
    // Where the player's answer goes; set once by the game before the dialog can open.
    virtual void SetReportHandler(ReportHandler handler) = 0;
};

class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void vibrate(std::int64_t milliseconds) = 0;
    // Alternating wait and vibrate durations starting with a wait; repeat -1 plays once.
    virtual void vibrate(const std::vector<std::int64_t>& pattern, int repeat) = 0;
    virtual void vibrate() = 0;
    virtual void cancel() = 0;
};

}  // namespace engine::bridge
