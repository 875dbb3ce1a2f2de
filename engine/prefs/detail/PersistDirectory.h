// The last step of every durable change in a directory (a file replaced, set aside, a folder made):
// what makes the directory's entries survive a crash on this platform.
#pragma once

#include <filesystem>

namespace engine::detail {

// fsync of the directory on the desktop; in a browser, the data folder's copy in memory written to
// IndexedDB. Failures are not reported: they cannot undo the change.
void PersistDirectory(const std::filesystem::path& dir);

}  // namespace engine::detail
