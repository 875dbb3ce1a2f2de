// Runs the player's contestant through each match: places it at the countdown, steps it every
// physics step of Game, crowns it when the match is won, clears its extra lives after the result,
// and turns its events into vibration requests. On the player's contestant object, bound to the
// match's managers before it starts. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/rx/Subject.h"
#include "engine/scene/WeakRef.h"
#include "engine/scene/Component.h"

class BallHolderController;
class Model;
struct ArenaServices;

class PlayerStateController : public engine::Component {
public:
    // The feedback moments of the player's contestant, numbered as the vibration manager's types, so
    // the device side maps them one to one.
    enum class Vibration { ImpactLight = 1, ImpactMedium = 2, ImpactHeavy = 3, NotificationFailure = 6 };

    engine::WeakRef<BallHolderController> player;
    engine::WeakRef<Model> skinModel;

    // The device side subscribes and vibrates.
    engine::Subject<Vibration> OnVibrate;

    PlayerStateController() { SetNeeds(NeedsNone); }

    void Bind(const ArenaServices& services) { services_ = &services; }

    // Destroys the skin worn so far and wears `newModel`.
    void ChangeSkin(Model& newModel);

    // The vibration for a launch of strength |push|.
    static Vibration VibrationForPush(engine::Vec3 push);

    void Awake() override;

private:
    const ArenaServices* services_ = nullptr;
};
