// The desktop's resources: the files under one folder.
#pragma once

#include <filesystem>

#include "engine/resources/ResourceReader.h"

namespace engine {

// Names should be relative: in a filesystem join, an absolute right-hand path replaces the root.
class FolderResources : public ResourceReader {
public:
    explicit FolderResources(std::filesystem::path root) : root_(std::move(root)) {}

    std::optional<std::string> Read(std::string_view name) const override;
    // A folder that cannot be opened gives an empty list, because the error-code iterator then
    // equals the end.
    std::vector<std::string> List(std::string_view folder) const override;
    std::string Describe() const override { return root_.string(); }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace engine
