// The few services of other subsystems the match reads: translation, the message popup, opponent
// names, the loaded remote configuration and the feature switches of the settings. Gathered here so
// the match code depends on one narrow face of them. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/rx/Subject.h"

struct GameConfig;

class MatchServices {
public:
    static std::string Translate(const std::string& text);
    // Asks the message popup to show `text`; the popup subscribes to OnShowMessage.
    static void ShowMessage(const std::string& text) { OnShowMessage().OnNext(text); }
    static engine::Subject<std::string>& OnShowMessage();
    static std::vector<std::string> OpponentNames();
    // The remote configuration, or none until one has arrived.
    static const GameConfig* LoadedConfig();
    static bool SnowballBounceEnabled();
    static bool BreakFieldEnabled();
};
