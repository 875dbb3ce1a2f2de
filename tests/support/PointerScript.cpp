/*
 * Feeds pointer input into Input first and steps the app afterwards, so the frame that runs sees
 * the change. position_ links the calls: Press, DragTo and Tap update it, DragTo starts from it
 * and Release lets go there.
 */
#include "tests/support/PointerScript.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace testing_support {

using engine::Input;
using engine::Vec2;

PointerScript& PointerScript::Press(Vec2 at) {
    position_ = at;
    Input::InjectPointer(true, at);
    app_.StepFrames(1);
    return *this;
}

PointerScript& PointerScript::DragTo(Vec2 to, int frames) {
    frames = std::max(1, frames);
    const Vec2 from = position_;
    // Counting from 1 skips the starting point: x from 0 to 10 in 4 frames gives 2.5, 5, 7.5, 10.
    for (int i = 1; i <= frames; ++i) {
        // The last step lands exactly on `to`, whatever the rounding of the steps before it.
        position_ = i == frames ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        Input::InjectPointerMove(position_);
        app_.StepFrames(1);
    }
    return *this;
}

PointerScript& PointerScript::Hold(int frames) {
    app_.StepFrames(frames);
    return *this;
}

PointerScript& PointerScript::Release() {
    Input::InjectPointer(false, position_);
    app_.StepFrames(1);
    return *this;
}

PointerScript& PointerScript::Tap(Vec2 at) {
    position_ = at;
    Input::InjectPointer(true, at);
    Input::InjectPointer(false, at);
    app_.StepFrames(2);
    return *this;
}

}  // namespace testing_support
