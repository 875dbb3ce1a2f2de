// Picks the field of each match in strict rotation, resets it, drives its shrinking or breaking once
// per frame of Game, LosePlayer and Result, switches the falling snow, and asks the lighting to match
// the field. One per scene, made by the composition root and handed to the match's components in
// ArenaServices; subscribes when it starts. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/scene/Component.h"

class Field;
class LightingController;
struct ArenaServices;

class FieldManager : public engine::Component {
public:
    FieldManager() { SetNeeds(NeedsNone); }

    // The match's managers, bound before the component starts; handed on to every stage.
    void Bind(const ArenaServices& services) { services_ = &services; }

    // Configured per scene.
    float timeOfOnePlay = 60;
    std::vector<engine::WeakRef<Field>> stages;
    engine::WeakRef<engine::GameObject> snowEffect;
    // Asked to match each field and to return to the title's light; none leaves the light alone.
    engine::WeakRef<LightingController> lighting;

    Field* currentField() const;
    float TimeofOnePlay() const { return timeOfOnePlay; }

    void Start() override;

private:
    void ChooseField();
    void StepField();

    const ArenaServices* services_ = nullptr;
    engine::WeakRef<Field> currentField_;
};
