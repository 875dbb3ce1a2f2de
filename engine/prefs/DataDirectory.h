// The per-user data directory: the one the app was given (--data-dir), else
// $XDG_DATA_HOME/snowball, else ~/.local/share/snowball. It is not created here; writers create it
// when they first write. Main thread.
#pragma once

#include <filesystem>

namespace engine {

class DataDirectory {
public:
    // An empty path goes back to the default. Returns the directory given before (empty when it was
    // the default), so a caller can restore it.
    static std::filesystem::path Set(std::filesystem::path directory);
    static std::filesystem::path Get();
};

}  // namespace engine
