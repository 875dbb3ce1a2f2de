// The analytics events the screens send (a name and its parameters), by the analytics service's
// operation name. The scene keeps one, filled from the analytics service, and hands it to the
// screens (ScreenServices); until it is filled each event is logged.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Log.h"

namespace screens {

struct ScreenAnalytics {
    using Parameters = std::map<std::string, std::string>;
    using Tracker = std::function<void(const std::string& name, const Parameters& parameters)>;
    Tracker trackEvent =
        [](const std::string& name, const Parameters& parameters) {
            std::string line = "event: " + name;
            for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
            engine::Log::Info(line);
        };

    void Track(const std::string& name, const Parameters& parameters = {}) const { trackEvent(name, parameters); }
};

}  // namespace screens
