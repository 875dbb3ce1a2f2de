// The per-user data directory: the one the app was given (--data-dir), else
// $XDG_DATA_HOME/snowball, else ~/.local/share/snowball. It is not created here; writers create it
// when they first write. Main thread.
#pragma once

#include <filesystem>

namespace engine {

class DataDirectory {
public:
    // An empty path goes back to the default.
    static void Set(std::filesystem::path directory);
    static std::filesystem::path Get();
};

}  // namespace engine
