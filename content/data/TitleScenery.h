// Scenery shown only while the title is up (the islet the player's figure stands on before a
// match): shown at Title start, hidden at Matching start.
#pragma once

#include "engine/scene/Component.h"

namespace content {

class TitleScenery : public engine::Component {
public:
    TitleScenery() { SetNeeds(NeedsNone); }
    void Awake() override;
};

}  // namespace content
