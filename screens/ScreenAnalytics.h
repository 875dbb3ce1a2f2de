// The analytics events the screens send (a name and its parameters), by the analytics service's
// operation name. The scene fills it from the analytics service; until then each event is logged.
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

    static ScreenAnalytics& Instance() {
        static ScreenAnalytics analytics;
        return analytics;
    }
    static void Track(const std::string& name, const Parameters& parameters = {}) { Instance().trackEvent(name, parameters); }
};

}  // namespace screens
