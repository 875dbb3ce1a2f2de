#include "arena/input/DirectionGuide.h"

#include <cmath>

#include "arena/BallHolderController.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"

void DirectionGuide::Init(BallHolderController& player, engine::Color color) {
    target = player;
    if (engine::Text* label = nameText.Get()) {
        label->text = "▲\n" + player.PlayerName;
        label->color = color;
    }
}

DirectionGuide::Placement DirectionGuide::PlaceFor(engine::Vec3 p, engine::Vec2 size) {
    const float angle = std::atan2(size.x / 2 - p.x, p.y - size.y / 2) * engine::kRad2Deg;
    const bool inside = p.x > 0 && p.x < size.x && p.y > 0 && p.y < size.y;
    if (inside) return {OnScreen, angle};
    return {{engine::Clamp(p.x, 0.0f, size.x), engine::Clamp(p.y, 0.0f, size.y), 0}, angle};
}

void DirectionGuide::UpdatePosition() {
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
    const Placement placement = PlaceFor(p, engine::Screen::size());
    transform().SetPosition(placement.position);
    transform().SetRotation(engine::AngleAxis(placement.angle, engine::vec3::forward));
}
