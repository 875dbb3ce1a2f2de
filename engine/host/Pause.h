// Pausing the game: while any reason holds, game time stands still (the time scale is 0, so no
// physics step, no game-time wait and no tween in game time advances) and the sound is suspended.
// The window going inactive (focus lost or minimised) is one reason, read from Input every frame;
// a pause menu is another. When the last reason ends, the time scale the game had comes back.
// Main thread only.
#pragma once

#include "engine/core/fwd.h"
#include "engine/rx/Subject.h"

namespace engine {

class Pause {
public:
    enum class Reason { WindowInactive, Menu, Count };

    // Follows the window's activity from Input each frame (Phase::Input, after Input's latch), and
    // starts with no reason held.
    static void AttachTo(App& app);
    static void Set(Reason reason, bool on);
    static bool Held(Reason reason);
    static bool paused();
    // Publishes true when the game pauses and false when it resumes.
    static Observable<bool> OnPausedChanged();
    // Ends every reason, restoring time and sound (a new App, tests).
    static void Reset();
};

}  // namespace engine
