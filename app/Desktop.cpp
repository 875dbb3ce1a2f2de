#include "app/Desktop.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/host/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/UserFolders.h"

namespace desktop {

namespace {
constexpr const char* kPlacementKey = "windowPlacement";

std::string LocalStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}
}  // namespace

std::optional<std::filesystem::path> InstalledResources() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    const std::filesystem::path beside = (exe.parent_path() / SNOWBALL_INSTALLED_RESOURCES).lexically_normal();
    if (!std::filesystem::is_directory(beside, ec)) return std::nullopt;
    return beside;
}

std::optional<std::filesystem::path> DefaultLogFile() {
    auto state = engine::UserFolders::StateHome();
    if (!state) return std::nullopt;
    return *state / "snowball" / "snowball.log";
}

std::optional<engine::Window::Placement> SavedPlacement() {
    std::istringstream in(engine::Prefs::GetString(kPlacementKey));
    engine::Window::Placement p;
    int fullscreen = 0;
    if (!(in >> p.x >> p.y >> p.width >> p.height >> fullscreen)) return std::nullopt;
    if (p.width < 64 || p.height < 64 || p.width > 16384 || p.height > 16384) return std::nullopt;
    p.fullscreen = fullscreen != 0;
    return p;
}

void SavePlacement(const engine::Window::Placement& p) {
    if (p.width <= 0 || p.height <= 0) return;
    engine::Prefs::SetString(kPlacementKey, std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                                                std::to_string(p.width) + " " + std::to_string(p.height) + " " +
                                                (p.fullscreen ? "1" : "0"));
}

void AttachScreenshotKey(engine::Engine& engine) {
    // After the frame is drawn, so the picture is the frame the key was pressed in.
    engine.app().AddHook(engine::Phase::EndOfFrame, [&engine] {
        if (!engine::Input::GetKeyDown(engine::Key::F12)) return;
        const auto pictures = engine::UserFolders::Pictures();
        if (!pictures) {
            engine::Log::Warning("screenshot: no pictures folder (HOME is not set)");
            return;
        }
        std::error_code ec;
        std::filesystem::create_directories(*pictures, ec);
        const std::string stem = "snowball-" + LocalStamp();
        std::filesystem::path file = *pictures / (stem + ".png");
        for (int n = 2; std::filesystem::exists(file, ec); ++n) file = *pictures / (stem + "-" + std::to_string(n) + ".png");
        engine.SaveScreenshot(file.string());
    });
}

}  // namespace desktop
