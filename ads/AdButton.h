// Keeps a reward button out of sight while no reward video is ready: every frame its scale is 1
// while one can be shown and 0 otherwise (the button stays active). Switched off for good, at
// normal size, when the application configuration does not ask for this.
#pragma once

#include "engine/scene/Component.h"

class AdButton : public engine::Component {
public:
    // From the application configuration's showAdWhenAvailable.
    bool hideWhileUnavailable;

    AdButton();
    void Start() override;
    void Update() override;
};
