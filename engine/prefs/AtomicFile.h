// Whole-file writes that a crash cannot tear (temporary file in the same directory, write, fsync,
// rename over the old file, fsync the directory), and setting aside a file that cannot be read so
// that it is never overwritten in silence. Any thread, one writer per path.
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

class AtomicFile {
public:
    // Replaces the file's contents; the parent directory must exist. On failure the old contents
    // are untouched and no temporary file is left behind.
    static FileWriteResult Write(const std::filesystem::path& path, std::string_view contents);
    // Whole contents, or none when the file is missing or unreadable.
    static std::optional<std::string> Read(const std::filesystem::path& path);
    // Renames the file to "<name><AsideSuffix()>" beside it (with "-<n>" if that name is taken);
    // the new path, or none when it could not be moved.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path);
    // ".corrupt-<local date and time>", for whatever is set aside now.
    static std::string AsideSuffix();
};

}  // namespace engine
