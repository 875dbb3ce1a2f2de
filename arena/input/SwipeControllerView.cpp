/*
 * Maps the direction's x and z to a turn of the pivot, and its length to the arrow's offset along
 * the pivot's own x axis.
 */
#include "arena/input/SwipeControllerView.h"

#include <cmath>
#include <optional>  // RectTransform.h uses it without including it

#include "arena/ISnowBallInput.h"
#include "engine/ui/RectTransform.h"

void SwipeControllerView::Update() {
    ISnowBallInput* source = input.Get();
    engine::RectTransform* rig = arrawRig.Get();
    if (!source || !rig) return;
    const engine::Vec3 d = source->Direction();
    const float length = engine::Magnitude(d);
    // Without a direction the arrow rests pointing up, as it does for +z.
    const float angle = length == 0 ? 90 : std::atan2(d.z, d.x) * engine::kRad2Deg;
    rig->transform().SetLocalRotation(engine::AngleAxis(angle, engine::vec3::forward));
    if (engine::GameObject* arrow = arraw.Get()) {
        engine::Vec3 local = arrow->transform().localPosition();
        // Length 1 on a pivot 200 wide gives 100.
        local.x = length * rig->rect().width * 0.5f;
        arrow->transform().SetLocalPosition(local);
    }
}
