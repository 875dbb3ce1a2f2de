// A fresh directory under the system temp directory, removed with everything in it when the object
// ends. UseAsDataDirectory() points engine::DataDirectory at it until then.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }
    // Makes this the data directory; the previous one comes back when this object ends.
    TempDir& UseAsDataDirectory();

    // Whole contents of a file inside, or "" when it is missing.
    std::string Read(const std::filesystem::path& relative) const;
    void Write(const std::filesystem::path& relative, const std::string& contents) const;
    // Names of the entries directly under `relative`, sorted.
    std::vector<std::string> List(const std::filesystem::path& relative = {}) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previousDataDirectory_;
    bool isDataDirectory_ = false;
};

}  // namespace testing_support
