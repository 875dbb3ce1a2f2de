// Whether this run may change the data folder, and what the player has to be told about it.
// Saving goes off for a folder that cannot be claimed (its lock cannot be taken, so another copy
// may be writing there): then AtomicFile refuses every change inside it and the analytics file is
// not written. A save that fails while saving is on is noted too. The first of either is the one
// notice the player gets. Any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class SavingSwitch {
public:
    static void TurnOff(std::filesystem::path directory, std::string reason);
    static void TurnOn();
    // The reason, when `path` lies in the folder whose saving is off.
    static std::optional<std::string> Refuses(const std::filesystem::path& path);
    // A save that failed; the first failure of the run becomes the notice when none is due yet.
    static void NoteFailure(const std::string& error);
    // Why progress is not being kept, the first time it is asked after saving went off or a save
    // failed; none afterwards and while all is well.
    static std::optional<std::string> TakeNotice();
};

}  // namespace engine
