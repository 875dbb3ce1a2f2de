/*
 * Keeps one process-wide hook for Check to consult; each Scope puts back the hook it replaced, so
 * nested scopes must end in reverse order.
 */
#include "engine/prefs/FileFaults.h"

#include <utility>

namespace engine {

FileFaults::Hook& FileFaults::Current() {
    static Hook hook;
    return hook;
}

FileFaults::Scope::Scope(Hook hook) : previous_(std::exchange(Current(), std::move(hook))) {}
FileFaults::Scope::~Scope() { Current() = std::move(previous_); }

int FileFaults::Check(FileOp op, const std::filesystem::path& path) {
    const Hook& hook = Current();
    return hook ? hook(op, path) : 0;
}

}  // namespace engine
