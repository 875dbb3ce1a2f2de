// Scripted pointer gestures for tests: press, drag over whole frames, release, fed through Input's
// injection and stepped one frame per action on the given app. After each call the frame it ran is
// still latched, so a test reads Input (or the components that read it) for exactly that frame.
#pragma once

#include "engine/core/App.h"
#include "engine/core/Math.h"

namespace testing_support {

class PointerScript {
public:
    explicit PointerScript(engine::App& app) : app_(app) {}

    // Presses at `at` and runs the went-down frame.
    PointerScript& Press(engine::Vec2 at);
    // Moves in equal steps to `to`, one frame per step; `frames` < 1 counts as 1.
    PointerScript& DragTo(engine::Vec2 to, int frames);
    // Runs frames with the pointer where it is.
    PointerScript& Hold(int frames);
    // Releases where the pointer is and runs the went-up frame.
    PointerScript& Release();
    // Presses and releases within one frame, then runs the went-down and the went-up frames.
    PointerScript& Tap(engine::Vec2 at);

    engine::Vec2 position() const { return position_; }

private:
    engine::App& app_;
    engine::Vec2 position_{0, 0};
};

}  // namespace testing_support
