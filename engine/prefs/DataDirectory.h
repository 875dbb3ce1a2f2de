// The per-user data directory: the one the app was given (--data-dir), else
// $XDG_DATA_HOME/snowball, else ~/.local/share/snowball. Writers create it when they first write;
// the game claims it at start (Claim) so that one process at a time writes there. Main thread.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct DataDirectoryClaim {
    std::string error;   // empty when this process now owns the directory
    bool inUse = false;  // another process owns it
    bool ok() const { return error.empty(); }
};

class DataDirectory {
public:
    // An empty path goes back to the default. Returns the directory given before (empty when it was
    // the default), so a caller can restore it.
    static std::filesystem::path Set(std::filesystem::path directory);
    static std::filesystem::path Get();

    // Creates the directory durably, takes an exclusive lock on it (".lock", held until the process
    // ends, however it ends) and removes the temporary files that interrupted writes left in it and
    // in its folders. Fails, touching nothing, when another process holds the lock (inUse; the
    // error says which), or when the directory cannot be made or locked (a read-only place, a
    // folder or a link in the lock's place): then saving is off for the directory (SavingSwitch)
    // until a claim succeeds. Claiming another directory releases the one claimed before.
    static DataDirectoryClaim Claim();
    static constexpr const char* kLockFileName = ".lock";
};

}  // namespace engine
