// The services the scene's components are handed, filled by the composition root once every
// manager they name exists and kept alive exactly as long as the scene (on the object
// "GameServices"). Main thread only.
#pragma once

#include <optional>

#include "ai/AiServices.h"
#include "arena/ArenaServices.h"
#include "arena/MatchServices.h"
#include "engine/scene/Component.h"
#include "progression/ProgressionServices.h"

namespace content {

class GameServices : public engine::Component {
public:
    GameServices() { SetNeeds(NeedsNone); }

    std::optional<MatchServices> match;
    std::optional<ArenaServices> arena;
    std::optional<AiServices> ai;
    std::optional<ProgressionServices> progression;
};

}  // namespace content
