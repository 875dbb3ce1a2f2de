/*
 * Decides which folder holds the user's data and claims it for this process with a file lock. Get
 * prefers the path given through Set and otherwise derives a default. Claim creates that folder,
 * locks a file inside it, notes its process id there and then clears leftover temporary files. The
 * given path and the held lock live in function-local statics shared by these calls, so a Set
 * after a Claim does not move the lock until Claim is called again.
 */
#include "engine/prefs/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/FileFaults.h"
#include "engine/prefs/SavingSwitch.h"
#include "engine/prefs/UserFolders.h"

namespace engine {

namespace {
constexpr const char* kAppDirectoryName = "snowball";
std::filesystem::path& Given() {
    static std::filesystem::path given;
    return given;
}


struct Claimed {
    std::filesystem::path directory;
    int fd = -1;
    // Closing the descriptor releases the flock, so the lock lasts as long as the static in Held.
    ~Claimed() {
        if (fd >= 0) ::close(fd);
    }
};

Claimed& Held() {
    static Claimed held;
    return held;
}

// Reads the id that the holder wrote, so "4211" and a newline become "process 4211". An empty or
// unreadable file gives the general wording.
std::string HolderOf(int fd) {
    char text[32] = {};
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.empty() ? "another process" : "process " + pid;
}
}  // namespace

std::filesystem::path DataDirectory::Set(std::filesystem::path directory) {
    return std::exchange(Given(), std::move(directory));
}

std::filesystem::path DataDirectory::Get() {
    if (!Given().empty()) return Given();
    if (auto data = UserFolders::DataHome()) return *data / kAppDirectoryName;
    // No home at all (a bare service account): the working directory still lets the game run.
    return std::filesystem::current_path() / ("." + std::string(kAppDirectoryName));
}

namespace {
// Without the lock another copy may be writing the folder, so nothing of this run goes into it.
DataDirectoryClaim SavingOff(const std::filesystem::path& dir, std::string error) {
    SavingSwitch::TurnOff(dir, error);
    return {std::move(error)};
}
}  // namespace

DataDirectoryClaim DataDirectory::Claim() {
    const std::filesystem::path dir = Get();
    Claimed& held = Held();
    // flock belongs to the open file, not the process, so opening and locking the same file again
    // would collide with our own lock.
    if (held.fd >= 0 && held.directory == dir) return {};
    // Must come before CreateDirectories: saving left off by an earlier failed claim would make
    // its mkdir calls fail with EROFS.
    SavingSwitch::TurnOn();
    if (FileWriteResult made = AtomicFile::CreateDirectories(dir); !made.ok()) return SavingOff(dir, made.error);

    // A link in the lock's place is not followed: the lock must be the folder's own file.
    const std::filesystem::path lockPath = dir / kLockFileName;
    int fd = -1;
    // An injected fault is put into errno so that the check below reports it like a real open
    // failure.
    if (int injected = FileFaults::Check(FileOp::Create, lockPath)) errno = injected;
    else fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return SavingOff(dir, "cannot open the lock " + lockPath.string() + ": " + std::strerror(errno));
    // LOCK_NB returns EWOULDBLOCK at once instead of waiting for the other process to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because reading the holder and closing the file can both change errno.
        int err = errno;
        std::string holder = HolderOf(fd);
        ::close(fd);
        if (err == EWOULDBLOCK)
            return {"the data folder " + dir.string() + " is in use by " + holder +
                        " (another copy of the game); close it, or give this one another --data-dir",
                    true};
        return SavingOff(dir, "cannot lock " + lockPath.string() + ": " + std::strerror(err));
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Written only once the lock is held. Truncating first matters when the earlier id was longer,
    // since its last digits would otherwise remain. A failure only warns, because the lock itself
    // does not depend on this text.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
        Log::Warning("cannot note the holder in " + lockPath.string() + ": " + std::strerror(errno));
    // The earlier lock is given up only after the new one is secured, so a failed claim leaves it
    // held.
    if (held.fd >= 0) ::close(held.fd);
    held.fd = fd;
    held.directory = dir;

    // Needs the lock: without it, these files could belong to a write still running in another
    // process.
    int removed = AtomicFile::RemoveTemporaries(dir);
    std::error_code ec;
    // Goes one level down only; temporary files in deeper folders stay.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_directory(ec)) removed += AtomicFile::RemoveTemporaries(entry.path());
    if (removed > 0)
        Log::Info("removed " + std::to_string(removed) + " temporary file(s) of interrupted saves in " + dir.string());
    return {};
}

}  // namespace engine
