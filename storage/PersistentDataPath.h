// The default DataPath: the platform's per-user data directory, read once on first use and kept.
// Main thread.
#pragma once

#include <optional>

#include "storage/DataPath.h"

class PersistentDataPath : public DataPath {
public:
    std::filesystem::path Path() const override;

private:
    mutable std::optional<std::filesystem::path> cached;
};
