/*
 * Creates a uniquely named folder and resolves the relative paths given to Read, Write and List
 * against it. The destructor undoes the setup in reverse: data directory first, then the folder.
 */
#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/prefs/DataDirectory.h"

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "snowball-test-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer, so afterwards `pattern` holds the real name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    if (isDataDirectory_) engine::DataDirectory::Set(previousDataDirectory_);
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TempDir& TempDir::UseAsDataDirectory() {
    std::filesystem::path previous = engine::DataDirectory::Set(path_);
    // Only the first call stores the previous directory; a second would get path_ itself back and
    // lose the original.
    if (!isDataDirectory_) previousDataDirectory_ = std::move(previous);
    isDataDirectory_ = true;
    return *this;
}

std::string TempDir::Read(const std::filesystem::path& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void TempDir::Write(const std::filesystem::path& relative, const std::string& contents) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative, std::ios::binary) << contents;
}

std::vector<std::string> TempDir::List(const std::filesystem::path& relative) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_ / relative, ec))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testing_support
