/*
 * Hooks the end of the frame and, when F12 went down, picks an unused file name in the pictures
 * folder and has the engine save the frame there.
 */
#include "engine/host/ScreenshotKey.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/UserFolders.h"

namespace engine {

namespace {
std::string LocalStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}
}  // namespace

// The hook keeps a reference to the engine, but lives in that engine's own App and so goes away
// with it.
void ScreenshotKey::AttachTo(Engine& engine) {
    engine.app().AddHook(Phase::EndOfFrame, [&engine] {
        if (!Input::GetKeyDown(Key::F12)) return;
        const auto pictures = UserFolders::Pictures();
        if (!pictures) {
            Log::Warning("screenshot: no pictures folder (HOME is not set)");
            return;
        }
        std::error_code ec;
        // With ec a failure does not throw; a folder that could not be made shows up as a failed
        // write in SaveScreenshot.
        std::filesystem::create_directories(*pictures, ec);
        const std::string stem = "snowball-" + LocalStamp();
        std::filesystem::path file = *pictures / (stem + ".png");
        // If the existence check itself fails it returns false, which ends the loop with the
        // current name.
        for (int n = 2; std::filesystem::exists(file, ec); ++n) file = *pictures / (stem + "-" + std::to_string(n) + ".png");
        engine.SaveScreenshot(file.string());
    });
}

}  // namespace engine
