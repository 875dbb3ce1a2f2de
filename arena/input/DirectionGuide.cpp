/*
 * Init binds the guide to one opponent and colours its label and arrow. UpdatePosition then
 * projects that opponent to screen pixels, and PlaceFor turns the point into a position and an
 * angle. Hiding means moving the guide to far negative coordinates; nothing is deactivated.
 */
#include "arena/input/DirectionGuide.h"

#include <algorithm>
#include <cmath>

#include "arena/BallHolderController.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

void DirectionGuide::Init(BallHolderController& player, engine::Color color) {
    target = player;
    if (engine::Text* label = nameText.Get()) {
        label->text = player.PlayerName;
        label->color = color;
    }
    if (engine::GameObject* a = arrow.Get()) {
        if (auto* g = a->GetComponent<engine::Graphic>()) g->color = color;
    }
}

DirectionGuide::Placement DirectionGuide::PlaceFor(engine::Vec3 p, engine::Vec2 size, float margin) {
    // Zero points up and positive turns counter-clockwise, so a target directly right of the
    // centre gives atan2(negative, 0) = -90.
    const float angle = std::atan2(size.x / 2 - p.x, p.y - size.y / 2) * engine::kRad2Deg;
    const bool inside = p.x > 0 && p.x < size.x && p.y > 0 && p.y < size.y;
    if (inside) return {OnScreen, angle};
    // Capping the margin at half the screen keeps each clamp's lower bound from passing its upper
    // one. With margin 90 and width 1080, x = 2000 becomes 990.
    const float mx = std::min(margin, size.x / 2), my = std::min(margin, size.y / 2);
    return {{engine::Clamp(p.x, mx, size.x - mx), engine::Clamp(p.y, my, size.y - my), 0}, angle};
}

void DirectionGuide::UpdatePosition() {
    // A guide nobody sees stays where it is.
    if (engine::Graphics::PresentsNothing()) return;
    BallHolderController* t = target.Get();
    engine::Camera* cam = camera.Get();
    if (!t || t->isDead() || !cam) {
        transform().SetPosition(Gone);
        return;
    }
    engine::Vec3 p = cam->WorldToScreenPoint(t->transform().position());
    // Behind the camera the projection mirrors through the centre; turn it back so the guide
    // still points the right way.
    if (p.z < 0) p = {engine::Screen::width() - p.x, engine::Screen::height() - p.y, p.z};
    // The margin scales with screen height: 90 stays 90 at 1920 but becomes 45 at 960.
    const Placement placement = PlaceFor(p, engine::Screen::size(), margin * engine::Screen::height() / 1920.0f);
    transform().SetPosition(placement.position);
    if (engine::GameObject* a = arrow.Get())
        a->transform().SetLocalRotation(engine::AngleAxis(placement.angle, engine::vec3::forward));
}
