/*
 * Opens the directory read-only, because fsync needs a descriptor, and skips the flush when that
 * fails.
 */
#include "engine/prefs/detail/PersistDirectory.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine::detail {

void PersistDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace engine::detail
