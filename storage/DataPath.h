// Where an ObjectStorage keeps its directory: one read-only path. Another implementation only has to
// return a directory; it need not exist yet.
#pragma once

#include <filesystem>

class DataPath {
public:
    virtual ~DataPath() = default;
    virtual std::filesystem::path Path() const = 0;
};
