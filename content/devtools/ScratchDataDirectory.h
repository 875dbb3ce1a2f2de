// A fresh data directory for one stretch of an unattended run (a benchmark, a balancing session),
// removed when it ends: the records a run writes (experience, statistics, skins, the kept
// configuration) never reach the player's own directory nor change the next run's matches.
// Progression is read again from the empty directory on entry.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "engine/prefs/DataDirectory.h"
#include "content/scene/StoredRecords.h"

namespace content {

struct ScratchDataDirectory {
    std::filesystem::path dir;
    std::filesystem::path previous;

    ScratchDataDirectory() {
        char name[] = "/tmp/snowball-scratch-XXXXXX";
        dir = mkdtemp(name);
        previous = engine::DataDirectory::Set(dir);
        ReloadProgression();
    }
    ~ScratchDataDirectory() {
        engine::DataDirectory::Set(previous);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    ScratchDataDirectory(const ScratchDataDirectory&) = delete;
    ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;
};

}  // namespace content
