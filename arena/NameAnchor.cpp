/*
 * Keeps a screen label over a contestant's head. SetPlayer chooses whom to follow and fills in the
 * text, while Awake subscribes UpdatePosition to the physics steps of four match states, where it
 * projects the head point through the camera.
 */
#include "arena/NameAnchor.h"

#include "arena/BallHolderController.h"
#include "arena/Model.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Text.h"
#include "flow/StateManager.h"

void NameAnchor::Awake() {
    using S = StateManager;
    for (S::State* state : {&S::CountDown, &S::Game, &S::LosePlayer, &S::Result})
        Own(state->OnFixedUpdate().Subscribe([this] { UpdatePosition(); }));
}

void NameAnchor::SetPlayer(BallHolderController& contestant) {
    Player = contestant;
    Target = contestant.gameObject();
    engine::Text* label = text.Get();
    if (!label) return;
    label->text = contestant.PlayerName;
    // An opponent's label keeps whatever colours it already has.
    if (contestant.isPlayer) {
        label->color = {0, 1, 1, 1};
        label->outline = true;
        label->outlineColor = {0, 0, 0, 1};
    }
}

void NameAnchor::UpdatePosition() {
    // A label nobody sees stays where it is.
    if (engine::Graphics::PresentsNothing()) return;
    BallHolderController* p = Player.Get();
    engine::Camera* cam = Camera.Get();
    if (!p || p->isDead() || !cam) {
        transform().SetPosition(Hidden);
        return;
    }
    const Model* model = p->model.Get();
    const engine::Vec3 head = model ? model->HeadPosition() : p->transform().position();
    const engine::Vec3 screen = cam->WorldToScreenPoint(head);
    // A head at screen height 300 puts the label at 340; the projected depth is dropped, so
    // distance does not move the label along z.
    transform().SetPosition({screen.x, screen.y + PixelsAboveHead, 0});
}
