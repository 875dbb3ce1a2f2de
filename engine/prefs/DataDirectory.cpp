#include "engine/prefs/DataDirectory.h"

#include <utility>

#include "engine/prefs/UserFolders.h"

namespace engine {

namespace {
constexpr const char* kAppDirectoryName = "snowball";
std::filesystem::path& Given() {
    static std::filesystem::path given;
    return given;
}
}  // namespace

std::filesystem::path DataDirectory::Set(std::filesystem::path directory) {
    return std::exchange(Given(), std::move(directory));
}

std::filesystem::path DataDirectory::Get() {
    if (!Given().empty()) return Given();
    if (auto data = UserFolders::DataHome()) return *data / kAppDirectoryName;
    // No home at all (a bare service account): the working directory still lets the game run.
    return std::filesystem::current_path() / ("." + std::string(kAppDirectoryName));
}

}  // namespace engine
