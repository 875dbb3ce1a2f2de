// Whole-file writes that a crash cannot tear (temporary file in the same directory, write, fsync,
// rename over the old file, fsync the directory), reads that tell a missing file from one that
// cannot be read, directories created durably, and setting aside a file that cannot be used so
// that it is never overwritten in silence. Every operation passes the FileFaults seam. Any thread,
// one writer per path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FileWriteResult {
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

struct FileReadResult {
    enum class Status { Missing, Read, Unreadable };
    Status status = Status::Missing;
    std::string text;   // the contents when Read
    std::string error;  // why, when Unreadable (a permission, an I/O error, a directory in the way)
};

class AtomicFile {
public:
    // Replaces the file's contents; the parent directory must exist. On failure the old contents
    // are untouched and no temporary file is left behind.
    static FileWriteResult Write(const std::filesystem::path& path, std::string_view contents);
    // Refuse: a symbolic link in the last place is Unreadable rather than followed. The data
    // folder's files are read so, because Write replaces a link with a plain file and would leave
    // its target stale; a file a tool was pointed at may well be a link.
    enum class Links { Follow, Refuse };
    static FileReadResult Load(const std::filesystem::path& path, Links links = Links::Follow);
    // Whole contents, or none when the file is missing or unreadable.
    static std::optional<std::string> Read(const std::filesystem::path& path);
    // Renames the file to "<name><AsideSuffix()>" beside it (with "-<n>" if that name is taken);
    // the new path, or none when it could not be moved.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path);
    // Writes `contents` to such an aside name beside `path` and leaves `path` as it is.
    static std::optional<std::filesystem::path> KeepCopyAside(const std::filesystem::path& path, std::string_view contents);
    // ".corrupt-<local date and time>", for whatever is set aside now.
    static std::string AsideSuffix();
    // Creates the directory and its missing parents, each new one fsynced into its parent so that a
    // crash right after the first save cannot lose the folder entry.
    static FileWriteResult CreateDirectories(const std::filesystem::path& dir);
    // Deletes the temporary files that interrupted writes left directly in `dir`; how many. Only
    // safe while no other process writes there (the data directory's lock).
    static int RemoveTemporaries(const std::filesystem::path& dir);
    // Whether a file name is one Write gives its temporary files ("<name>.tmp-<pid>-<n>").
    static bool IsTemporary(std::string_view fileName);
};

}  // namespace engine
