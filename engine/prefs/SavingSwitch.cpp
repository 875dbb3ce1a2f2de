/*
 * Holds one mutex-guarded record of the directory where saving is off, the reason for it and a
 * notice waiting for the player. TurnOff and NoteFailure fill the notice, TakeNotice hands it out,
 * and Refuses checks paths against the directory; TurnOn resets the whole record.
 */
#include "engine/prefs/SavingSwitch.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    std::filesystem::path offDirectory;  // empty while saving is on
    std::string offReason;
    std::optional<std::string> notice;
    // Set once a notice has been taken; it blocks new ones until TurnOn.
    bool told = false;
};
State& Shared() {
    static State state;
    return state;
}

// Works on the path text, so the file need not exist and symbolic links are not resolved. Against
// /data, the path /data/a gives "a" and is inside, while /other gives "../other" and is not.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& directory) {
    std::error_code ec;
    const std::filesystem::path relative =
        std::filesystem::absolute(path, ec).lexically_normal().lexically_relative(
            std::filesystem::absolute(directory, ec).lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}
}  // namespace

void SavingSwitch::TurnOff(std::filesystem::path directory, std::string reason) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.offDirectory = std::move(directory);
    s.offReason = std::move(reason);
    if (!s.told) s.notice = s.offReason;
}

void SavingSwitch::TurnOn() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    s.offDirectory.clear();
    s.offReason.clear();
    s.notice.reset();
    s.told = false;
}

std::optional<std::string> SavingSwitch::Refuses(const std::filesystem::path& path) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    if (s.offDirectory.empty() || !Inside(path, s.offDirectory)) return std::nullopt;
    return "saving is off for this run (" + s.offReason + ")";
}

void SavingSwitch::NoteFailure(const std::string& error) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    if (!s.told && !s.notice) s.notice = error;
}

std::optional<std::string> SavingSwitch::TakeNotice() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    if (!s.notice) return std::nullopt;
    s.told = true;
    return std::exchange(s.notice, std::nullopt);
}

}  // namespace engine
