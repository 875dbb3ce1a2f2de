#include "arena/input/SwipeController.h"

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

void SwipeController::Update() {
    using engine::Input;
    // A press that began on a button belongs to the UI for its whole life.
    if (engine::Ui::PointerCapturedThisPress()) return;
    if (Input::GetMouseButtonDown(0)) prevPos = currentPos = Input::mousePosition();
    if (Input::GetMouseButton(0)) {
        prevPos = currentPos;
        currentPos = Input::mousePosition();
    }
    if (Input::GetMouseButtonUp(0)) {
        prevPos = currentPos;
        SetDirection(engine::vec3::zero);
    }
    const engine::Vec2 delta = currentPos - prevPos;
    // Screen right is world +x and screen up is world +z.
    SetDirection(Direction() + engine::Vec3{delta.x, 0, delta.y} * sensitivity);
}
