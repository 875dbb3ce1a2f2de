// F12 writes the frame to the user's pictures folder (XDG_PICTURES_DIR, see UserFolders) as
// snowball-<local date>-<time>.png, with "-2", "-3", ... when several fall in one second. The key is
// read after the frame is drawn, so the picture is the frame the key went down in. Main thread only.
#pragma once

namespace engine {

class Engine;

class ScreenshotKey {
public:
    static void AttachTo(Engine& engine);
};

}  // namespace engine
