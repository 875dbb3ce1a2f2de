// A scene marker that turns towards the player's steering direction during the countdown and play,
// and takes a contestant's starting facing (135°) at the title.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

class ISnowBallInput;

class InputDirector : public engine::Component {
public:
    engine::WeakRef<ISnowBallInput> input;

    InputDirector() { SetNeeds(NeedsNone); }
    void Awake() override;

private:
    void Follow();
};
