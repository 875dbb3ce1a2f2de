// A scene with the configuration loader, analytics, the advert flows and the relay, fed by a
// configuration document from a loopback server, over a temporary data folder. The analytics
// services are a recorder, so a test reads every event the game sent.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/DeviceServices.h"
#include "engine/core/Log.h"
#include "screens/ScreenAnalytics.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

class ConfigManager;

namespace ads_test {

// Records what reaches the analytics services; main thread.
class RecordingAnalytics final : public engine::bridge::Analytics {
public:
    struct Event {
        std::string name, label;
        Parameters parameters;
    };
    struct PluginCall {
        std::string plugin, call, name;
        std::optional<std::string> text;
    };
    struct Log {
        std::vector<Event> events;
        std::vector<std::string> trackedNames;
        std::vector<PluginCall> pluginCalls;
        std::vector<std::string> lifecycle;  // onStart:key:channel, onEnd, tracking:key:channel, attribution:key
    };
    explicit RecordingAnalytics(std::shared_ptr<Log> log, bool plugins = true) : log_(std::move(log)), plugins_(plugins) {}

    void onStart(const std::string& key, const std::string& channel) override { log_->lifecycle.push_back("onStart:" + key + ":" + channel); }
    void onEvent(const std::string& name, const std::string& label, const Parameters& p) override { log_->events.push_back({name, label, p}); }
    void onEnd() override { log_->lifecycle.push_back("onEnd"); }
    void initTracking(const std::string& key, const std::string& channel) override { log_->lifecycle.push_back("tracking:" + key + ":" + channel); }
    void trackEvent(const std::string& name) override { log_->trackedNames.push_back(name); }
    void initAttribution(const std::string& key) override { log_->lifecycle.push_back("attribution:" + key); }
    bool hasPlugin(const std::string&) override { return plugins_; }
    void pluginInit(const std::string& c) override { log_->pluginCalls.push_back({c, "init", "", std::nullopt}); }
    void pluginLogEvent(const std::string& c, const std::string& name, const std::optional<std::string>& json) override {
        log_->pluginCalls.push_back({c, "logEvent", name, json});
    }
    void pluginSetUserProperty(const std::string& c, const std::string& value, const std::string& property) override {
        log_->pluginCalls.push_back({c, "setUserProperty", property, value});
    }

private:
    std::shared_ptr<Log> log_;
    bool plugins_;
};

class AdsFixture : public testing::Test {
protected:
    AdsFixture();
    ~AdsFixture() override;

    // Builds the scene; with a document, serves it and runs until the configuration has arrived.
    void Start(const std::optional<std::string>& document);
    // One variant with adverts on, and `extra` members appended to it.
    static std::string AdsOnDocument(const std::string& extra = "", const std::string& adConfigs = DefaultAdConfigs());
    static std::string DefaultAdConfigs();

    // Steps frames, letting real time pass for the network threads, until `done` or 5 s.
    bool RunUntil(const std::function<bool()>& done);
    // Names of the events sent so far, in order.
    std::vector<std::string> EventNames() const;

    testing_support::TempDir dir_;
    engine::LogCapture log_;
    std::shared_ptr<RecordingAnalytics::Log> analytics_ = std::make_shared<RecordingAnalytics::Log>();
    testing_support::LoopbackHttpServer server_;
    std::optional<testing_support::HeadlessApp> app_;
    ConfigManager* config_ = nullptr;
    // The screens' analytics seam, wired to the scene's analytics service as the game wires it.
    screens::ScreenAnalytics screenAnalytics_;
};

}  // namespace ads_test
