// A seam in the file layer: every operation of AtomicFile and DataDirectory asks it first, so a test
// can fail one with an errno (a full disk, a read-only folder, an unreadable file, even as root) or
// watch which operations happen. Nothing is installed in the game. Install and remove on the main
// thread while no file operation runs.
#pragma once

#include <filesystem>
#include <functional>

namespace engine {

enum class FileOp {
    Read,           // opening or reading a file
    Create,         // creating a temporary file
    Write,          // writing its contents
    Sync,           // fsync of a file
    Rename,         // moving a file into place or aside
    MakeDirectory,  // creating one directory
    SyncDirectory,  // fsync of a directory, making the entries in it durable
    Remove,         // deleting a file
};

class FileFaults {
public:
    // Returns the errno to fail the operation with, or 0 to let it run.
    using Hook = std::function<int(FileOp, const std::filesystem::path&)>;

    // Installs a hook for its own life and restores the one before.
    class Scope {
    public:
        explicit Scope(Hook hook);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Hook previous_;
    };

    // 0 when no hook is installed or the hook lets the operation run; else the errno to report.
    static int Check(FileOp op, const std::filesystem::path& path);

private:
    static Hook& Current();
};

}  // namespace engine
