// Resources held in memory: tests give exactly the files they need, and a packed build hands over
// the bytes it was shipped with.
#pragma once

#include <map>

#include "engine/resources/ResourceReader.h"

namespace engine {

class MemoryResources : public ResourceReader {
public:
    MemoryResources() = default;
    MemoryResources(std::initializer_list<std::pair<const std::string, std::string>> files) : files_(files) {}

    // Adds or replaces a file ("Settings/MatchTuning.json").
    void Put(std::string name, std::string bytes) { files_[std::move(name)] = std::move(bytes); }

    std::optional<std::string> Read(std::string_view name) const override;
    std::vector<std::string> List(std::string_view folder) const override;
    std::string Describe() const override { return "memory (" + std::to_string(files_.size()) + " files)"; }

private:
    std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace engine
