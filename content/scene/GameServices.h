// The services the scene's components are handed, filled by the composition root once every
// manager they name exists and kept alive exactly as long as the scene (on the object
// "GameServices"). Main thread only.
#pragma once

#include <optional>

#include "ai/AiServices.h"
#include "arena/ArenaServices.h"
#include "arena/MatchServices.h"
#include "engine/scene/Component.h"
#include "screens/RewardFlows.h"
#include "screens/ScreenAnalytics.h"
#include "screens/ScreenServices.h"
#include "progression/ProgressionServices.h"

namespace content {

class GameServices : public engine::Component {
public:
    GameServices() { SetNeeds(NeedsNone); }

    std::optional<MatchServices> match;
    std::optional<ArenaServices> arena;
    std::optional<AiServices> ai;
    std::optional<ProgressionServices> progression;
    // The screens' reward and analytics seams, filled from the adverts and the analytics service.
    screens::RewardFlows rewards;
    screens::ScreenAnalytics analytics;
    std::optional<screens::ScreenServices> screens;
};

}  // namespace content
