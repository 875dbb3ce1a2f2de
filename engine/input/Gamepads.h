// Game controllers through SDL's game controller API, fed into Input once a frame (Phase::Input,
// after the window's event pump and before Input's latch). Controllers may come and go while the
// game runs; every attached one is read, the stick that is pushed furthest wins and buttons held on
// any controller count. The D-pad, South (confirm), East and Back (back) and Start (menu) also
// arrive as the keys the screens navigate by (arrows, Return, Escape), so menus have one path.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/fwd.h"

namespace engine {

class Gamepads {
public:
    // Starts SDL's game controller subsystem (no window needed) and hooks the feed into `app`.
    // Without the subsystem it logs one line and the game runs without controllers.
    static void AttachTo(App& app);
    // Closes every controller and the subsystem.
    static void Shutdown();
    // Controllers open now.
    static int connected();
    // Stick deflection below this fraction reads as zero; the rest is stretched to 0..1.
    static constexpr float kDeadZone = 0.2f;
};

}  // namespace engine
