// The real-time loop in a browser page: no loop of ours, the page's animation frame calls one
// frame at a time (a blocking loop would freeze the page). Run does not return; Quit ends the
// frames.
#include <emscripten/emscripten.h>

#include <algorithm>

#include "engine/core/App.h"

namespace engine {

void App::Run() {
    static double lastMs = 0;
    lastMs = emscripten_get_now();
    emscripten_set_main_loop_arg(
        [](void* self) {
            App& app = *static_cast<App*>(self);
            if (app.quitRequested()) {
                emscripten_cancel_main_loop();
                return;
            }
            const double now = emscripten_get_now();
            const double dt = (now - lastMs) / 1000.0;
            lastMs = now;
            app.StepFrame(dt);
            // The page takes its loading card away once a frame is drawn. The seconds the frames
            // covered, each capped as the game clock caps it whatever the time scale, are what the
            // browser tests' waits count, so a busy machine makes them longer, not red.
            const double covered = std::clamp(dt, 0.0, static_cast<double>(app.settings().maximumDeltaTime));
            EM_ASM({
                Module.snowballFramesDrawn = (Module.snowballFramesDrawn || 0) + 1;
                Module.snowballClockSeconds = (Module.snowballClockSeconds || 0) + $0;
            }, covered);
        },
        this, 0, true);
}

}  // namespace engine
