// The services structs of the game scene, filled by the composition root once every member exists
// and kept on one object of the scene, so they live exactly as long as the components they serve.
#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "progression/ProgressionServices.h"

namespace content {

class GameServices : public engine::Component {
public:
    GameServices() { SetNeeds(NeedsNone); }

    std::optional<ProgressionServices> progression;
};

}  // namespace content
