/*
 * Replaces, reads, sets aside and cleans up whole files with POSIX calls, reporting failures as
 * values built from errno. Most system calls go through Attempt, which asks the fault seam and the
 * saving switch before it runs the call. Write fills a temporary file beside the target and
 * renames it into place; the aside functions first look for an unused name and then rename or
 * write to it. The naming of temporary files is shared between Write, which makes them, and
 * IsTemporary, by which RemoveTemporaries finds leftovers. The only state held here is the counter
 * in Write.
 */
#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/prefs/FileFaults.h"
#include "engine/prefs/SavingSwitch.h"
#include "engine/prefs/detail/PersistDirectory.h"

namespace engine {

namespace {

// Write and IsTemporary both depend on this mark. If it changes, leftovers named with the former
// mark are no longer recognised.
constexpr std::string_view kTemporaryMark = ".tmp-";

std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

// Write and Sync are absent because they work on a descriptor that had to pass Create first.
bool Changes(FileOp op) { return op == FileOp::Create || op == FileOp::Rename || op == FileOp::MakeDirectory || op == FileOp::Remove; }

// The seam first, then the call; the errno of whichever failed, 0 on success. Nothing changes in a
// folder whose saving is off.
template <class Call>
int Attempt(FileOp op, const std::filesystem::path& path, Call call) {
    if (int injected = FileFaults::Check(op, path)) return injected;
    // Reported as a read-only file system, so callers handle it like any other errno.
    if (Changes(op) && SavingSwitch::Refuses(path)) return EROFS;
    for (;;) {
        // Success is any value from 0 up, since open returns a descriptor while fsync, rename,
        // mkdir and unlink return 0. A call interrupted by a signal is repeated.
        if (call() >= 0) return 0;
        if (errno != EINTR) return errno;
    }
}

// write may take only part of the data, so the loop drops what was accepted and goes on: if 4 of
// 10 bytes went out, the next call offers the other 6. Empty data succeeds without a call.
int WriteAll(int fd, const std::filesystem::path& path, std::string_view data) {
    if (int injected = FileFaults::Check(FileOp::Write, path)) return injected;
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // No progress and no errno: without this exit the loop could spin forever.
        if (n == 0) return EIO;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// A bare file name has an empty parent path, which stands for the working directory and becomes
// ".".
void SyncDirectory(const std::filesystem::path& dir) {
    // Makes the entry durable; a failure here cannot undo the write, so it is not reported.
    const std::filesystem::path target = dir.empty() ? "." : dir;
    if (FileFaults::Check(FileOp::SyncDirectory, target)) return;
    detail::PersistDirectory(target);
}

// Tries the plain aside name, then "-1" up to "-999", and gives up after these 1000 names.
std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& path) {
    std::filesystem::path base = path;
    base += AtomicFile::AsideSuffix();
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path aside = base;
        if (n > 0) aside += "-" + std::to_string(n);
        // symlink_status looks at the link itself, so a dangling link also counts as taken and is
        // not replaced by the rename.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) return aside;
    }
    return std::nullopt;
}

}  // namespace

FileWriteResult AtomicFile::Write(const std::filesystem::path& path, std::string_view contents) {
    // Asked before Attempt would be, so that the error carries the switch's own reason instead of
    // a bare EROFS.
    if (auto refused = SavingSwitch::Refuses(path)) return {path.string() + " not written: " + *refused};
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = path;
    // The process id separates processes and the atomic counter separates threads and repeated
    // writes, as in "save.tmp-12-3". Appending to the full path keeps the file in the target's
    // directory, so the rename never crosses file systems.
    temp += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    int fd = -1;
    if (int err = Attempt(FileOp::Create, temp, [&] {
            // O_EXCL makes an existing file of this name an error, so another writer's temporary
            // file is not overwritten.
            return fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        }))
        return {Describe("cannot create", temp, err)};
    int err = WriteAll(fd, temp, contents);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing at incomplete contents.
    if (!err) err = Attempt(FileOp::Sync, temp, [&] { return ::fsync(fd); });
    // The descriptor is closed whatever happened before, but a close error counts only if nothing
    // failed earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && !err) err = errno;
    if (err) {
        ::unlink(temp.c_str());
        return {Describe("cannot write", temp, err)};
    }
    // rename swaps the name in one step: a reader opening the path gets either the old file or the
    // complete new one.
    if (int renameErr = Attempt(FileOp::Rename, path, [&] { return ::rename(temp.c_str(), path.c_str()); })) {
        ::unlink(temp.c_str());
        return {Describe("cannot replace", path, renameErr)};
    }
    SyncDirectory(path.parent_path());
    return {};
}

FileReadResult AtomicFile::Load(const std::filesystem::path& path, Links links) {
    FileReadResult result;
    auto unreadable = [&](int err) {
        // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist and
        // counts as missing.
        result.status = err == ENOENT || err == ENOTDIR ? FileReadResult::Status::Missing
                                                         : FileReadResult::Status::Unreadable;
        if (err == ELOOP && links == Links::Refuse)
            result.error = path.string() + " is a symbolic link, and links in the data folder are not followed";
        else if (result.status == FileReadResult::Status::Unreadable)
            result.error = Describe("cannot read", path, err);
        // A read can fail after some chunks were appended; partial text must not reach the caller.
        result.text.clear();
        return result;
    };
    int fd = -1;
    const int flags = O_RDONLY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    if (int err = Attempt(FileOp::Read, path, [&] { return fd = ::open(path.c_str(), flags); }))
        return unreadable(err);
    struct stat info {};
    // Opening a directory read-only succeeds, so the type is checked here. Anything that is not a
    // regular file is reported as EISDIR.
    int err = ::fstat(fd, &info) != 0 ? errno : (S_ISREG(info.st_mode) ? 0 : EISDIR);
    char buffer[1 << 16];
    // Reads up to 64 KiB at a time until read returns 0, without relying on the size from fstat.
    // The error is stored in err before close can change errno.
    while (!err) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (err) return unreadable(err);
    result.status = FileReadResult::Status::Read;
    return result;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
    FileReadResult result = Load(path);
    if (result.status != FileReadResult::Status::Read) return std::nullopt;
    return std::move(result.text);
}

// The stamp is only exact to the second, so two calls within one second give the same suffix;
// FreeAsideName then adds a number.
std::string AtomicFile::AsideSuffix() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(".corrupt-") + stamp;
}

std::optional<std::filesystem::path> AtomicFile::KeepAside(const std::filesystem::path& path) {
    auto aside = FreeAsideName(path);
    if (!aside) return std::nullopt;
    // The seam is given the new name, the rename's destination, just as in Write.
    if (Attempt(FileOp::Rename, *aside, [&] { return ::rename(path.c_str(), aside->c_str()); })) return std::nullopt;
    SyncDirectory(path.parent_path());
    return aside;
}

std::optional<std::filesystem::path> AtomicFile::KeepCopyAside(const std::filesystem::path& path,
                                                               std::string_view contents) {
    auto aside = FreeAsideName(path);
    // Going through Write means the aside name appears only with complete contents.
    if (!aside || !Write(*aside, contents).ok()) return std::nullopt;
    return aside;
}

// Recurses up to the first directory that exists, then creates downwards: for "a/b/c" with only
// "a" present, "b" is made and synced into "a" before "c" is made. The first failure ends the
// chain.
FileWriteResult AtomicFile::CreateDirectories(const std::filesystem::path& dir) {
    std::error_code ec;
    if (dir.empty() || std::filesystem::is_directory(dir, ec)) return {};
    // The root is its own parent, so the comparison stops the recursion there.
    if (dir.has_parent_path() && dir.parent_path() != dir) {
        if (FileWriteResult parent = CreateDirectories(dir.parent_path()); !parent.ok()) return parent;
    }
    // EEXIST is accepted because the directory may be there by now: for "a/b/" the recursive call
    // on "a/b" has just made it.
    if (int err = Attempt(FileOp::MakeDirectory, dir, [&] { return ::mkdir(dir.c_str(), 0755); }); err && err != EEXIST)
        return {Describe("cannot create", dir, err)};
    SyncDirectory(dir.parent_path());
    return {};
}

// Takes the last mark and requires digits, a dash and digits after it: "save.tmp-12-3" passes,
// while "save.tmp-12" lacks the dash and ".tmp-12-3" has no name before the mark.
bool AtomicFile::IsTemporary(std::string_view fileName) {
    std::size_t mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    std::string_view tail = fileName.substr(mark + kTemporaryMark.size());
    std::size_t dash = tail.find('-');
    auto digits = [](std::string_view s) {
        // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    return dash != std::string_view::npos && digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1));
}

// A directory that cannot be opened yields an empty iteration and a count of 0. Files whose
// removal fails are skipped and not counted.
int AtomicFile::RemoveTemporaries(const std::filesystem::path& dir) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::filesystem::path& file = entry.path();
        if (!entry.is_regular_file(ec) || !IsTemporary(file.filename().string())) continue;
        if (!Attempt(FileOp::Remove, file, [&] { return ::unlink(file.c_str()); })) ++removed;
    }
    if (removed > 0) SyncDirectory(dir);
    return removed;
}

}  // namespace engine
