/*
 * Applies the title pose at Awake, then follows the flow: CountDown starts the rig on the player,
 * Success or LosePlayer stops it, and Result may start it again on the player's killer. `index`
 * remembers the pose last applied so that it is not applied twice in a row, and rig switches go
 * through SetRig.
 */
#include "arena/camera/CameraState.h"

#include "arena/BallHolderController.h"
#include "arena/SettingManager.h"
#include "arena/camera/CameraRig.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "flow/StateManager.h"

bool CameraState::isKillCamMode() const {
    BallHolderController* p = Player.Get();
    // A player still standing at the result has won; one knocked out finished worse than first.
    return settings_.EnableKillCameraResult() && p && p->isDead();
}

void CameraState::Awake() {
    // The camera and its rig are usually on this object.
    if (!camera) camera = GetComponent<engine::Camera>();
    if (!cameraRig) cameraRig = GetComponent<CameraRig>();
    ApplyTitlePose();
}

void CameraState::Start() {
    SetRig(false);
    using S = StateManager;
    Own(S::Title.OnStart().Subscribe([this] {
        SetRig(false);
        ApplyTitlePose();
    }));
    Own(S::CountDown.OnStart().Subscribe([this] {
        SetRig(true, Player.Get());
        if (index != PlayPose) {
            index = PlayPose;
            Apply(InGameSetting);
        }
    }));
    Own(S::Success.OnStart().Subscribe([this] { SetRig(false); }));
    Own(S::LosePlayer.OnStart().Subscribe([this] { SetRig(false); }));
    Own(S::Result.OnStart().Subscribe([this] { StartKillCamera(); }));
}

void CameraState::ApplyTitlePose() {
    if (index == TitlePose) return;
    index = TitlePose;
    SetRig(false);
    Apply(InTitleSetting);
}

void CameraState::Apply(const CameraSetting& setting) {
    engine::Camera* cam = camera.Get();
    if (!cam) return;
    cam->transform().SetPosition(setting.position);
    cam->transform().SetEulerAngles(setting.rotation);
    cam->fieldOfView = setting.FieldOfView;
}

// Switching the rig also ends the watch on the killer, so an old subscription cannot stop a rig
// started for the next match. Without a target the previous one is left in place.
void CameraState::SetRig(bool enabled, BallHolderController* target) {
    killerDeath_.Dispose();
    CameraRig* rig = cameraRig.Get();
    if (!rig) return;
    if (target) rig->Target = &target->gameObject();
    rig->SetEnabled(enabled);
}

void CameraState::StartKillCamera() {
    BallHolderController* p = Player.Get();
    BallHolderController* killer = p ? p->lastBlowPlayer() : nullptr;
    // With no living killer to follow, the rig stays as it was and the camera is not moved.
    if (!isKillCamMode() || !killer || killer->isDead()) return;
    // Must come before the subscription below, since SetRig disposes killerDeath_.
    SetRig(true, killer);
    // The camera stays where it was once the followed contestant falls out.
    killerDeath_ = killer->OnDead.Subscribe([this] { SetRig(false); });
}
