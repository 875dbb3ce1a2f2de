// Switches the game camera between its title and play poses and turns the follow rig on and off
// with the game flow; after a lost match it can make the rig a kill camera that follows the
// contestant who knocked the player out. Subscribes when it starts. Main thread only.
#pragma once

#include "engine/core/Math.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class Camera;
}
class BallHolderController;
class CameraRig;
class SettingManager;

// One fixed camera pose.
struct CameraSetting {
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 rotation{0, 0, 0};  // Euler angles, degrees
    float FieldOfView = 60;
};

class CameraState : public engine::Component {
public:
    static constexpr int NoPose = -1, PlayPose = 1, TitlePose = 2;

    engine::WeakRef<BallHolderController> Player;
    engine::WeakRef<engine::Camera> camera;
    engine::WeakRef<CameraRig> cameraRig;
    CameraSetting InTitleSetting;
    CameraSetting InGameSetting;
    int index = NoPose;

    // The poses are known before creation, so the title pose applied then is the scene's; the
    // settings say whether a lost match ends on the kill camera.
    CameraState(CameraSetting title, CameraSetting game, const SettingManager& settings)
        : InTitleSetting(title), InGameSetting(game), settings_(settings) {
        SetNeeds(NeedsNone);
    }

    // The kill camera setting is on and the player finished worse than first.
    bool isKillCamMode() const;

    void Awake() override;
    void Start() override;

private:
    const SettingManager& settings_;

    void ApplyTitlePose();
    void Apply(const CameraSetting& setting);
    void SetRig(bool enabled, BallHolderController* target = nullptr);
    void StartKillCamera();

    engine::Subscription killerDeath_;
};
