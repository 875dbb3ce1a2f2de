// The one entry point of analytics: it starts the analytics services when the game starts and
// sends every named event to all of them at once, tagged with the user's experiment label. The
// services queue and send on their own, so an event costs the frame no file or network work.
// The per-scene singleton; main thread.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "flow/SingletonComponent.h"

class TalkingDataManager : public SingletonComponent<TalkingDataManager> {
public:
    using Parameters = std::map<std::string, std::string>;
    static constexpr const char* FirebasePlugin = "cn.tessaly.plugin.FirebasePlugin";
    static constexpr const char* FacebookPlugin = "cn.tessaly.plugin.FacebookPlugin";

    // Deployment settings: the build's channel for the event analytics service and the
    // install-tracking service's application key.
    std::string channelId = "desktop";
    std::string installTrackingKey;

    void trackEvent(const std::string& eventName, const std::optional<Parameters>& parameters = std::nullopt);
    void UpdateUserLabel();
    // trackEvent on the scene's instance; an event sent while there is none is logged and dropped.
    static void Track(const std::string& eventName, const std::optional<Parameters>& parameters = std::nullopt);

protected:
    void CreatedValidly() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool firebase_ = false;
    bool facebook_ = false;
    bool started_ = false;
};
