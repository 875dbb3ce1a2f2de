// The user's folders by the XDG rules: environment paths count only when absolute, the pictures
// folder comes from user-dirs.dirs (with $HOME expanded) before the ~/Pictures fallback.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/prefs/UserFolders.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

using engine::UserFolders;
using testing_support::ScopedEnv;

namespace {

struct PicturesCase {
    const char* name;
    const char* env;          // XDG_PICTURES_DIR, or null
    const char* userDirs;     // the contents of user-dirs.dirs, or null for no file
    std::string expected;     // relative to HOME when it starts with "~/"
    // GoogleTest finds this overload by its parameter and prints the case's name in place of raw
    // bytes.
    friend void PrintTo(const PicturesCase& c, std::ostream* os) { *os << c.name; }
};

class PicturesFolder : public ::testing::TestWithParam<PicturesCase> {};

// Each case gets an empty home of its own, so the only user-dirs.dirs there is the one written
// here.
TEST_P(PicturesFolder, FollowsTheEnvironmentThenUserDirsThenHome) {
    testing_support::TempDir home;
    ScopedEnv homeEnv("HOME", home.path().c_str());
    // Without this variable the configuration is looked up in .config under HOME, which is where
    // the file is written below.
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv env("XDG_PICTURES_DIR", GetParam().env);
    if (GetParam().userDirs) home.Write(".config/user-dirs.dirs", GetParam().userDirs);
    std::string expected = GetParam().expected;
    // The temporary home is not known when the cases are built, so "~/Bilder" is resolved here:
    // substr(2) leaves "Bilder", which is joined to the home's path.
    if (expected.rfind("~/", 0) == 0) expected = (home.path() / expected.substr(2)).string();
    EXPECT_EQ(UserFolders::Pictures().value_or("").string(), expected);
}

// The first case supplies both sources, to show that the environment wins over the file. The
// relative paths are skipped, not resolved against some folder.
INSTANTIATE_TEST_SUITE_P(Cases, PicturesFolder,
    ::testing::Values(
        PicturesCase{"AbsoluteEnvironment", "/shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/shots"},
        PicturesCase{"RelativeEnvironmentIgnored", "shots", nullptr, "~/Pictures"},
        PicturesCase{"UserDirsWithHome", nullptr, "# written by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "~/Bilder"},
        PicturesCase{"UserDirsAbsolute", nullptr, "XDG_PICTURES_DIR=\"/data/pics\"\n", "/data/pics"},
        PicturesCase{"UserDirsRelativeIgnored", nullptr, "XDG_PICTURES_DIR=\"pics\"\n", "~/Pictures"},
        PicturesCase{"UserDirsOtherKeysOnly", nullptr, "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", "~/Pictures"},
        PicturesCase{"NoFile", nullptr, nullptr, "~/Pictures"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserFolders, StateAndDataFollowXdgThenHomeAndNeedAHome) {
    {
        ScopedEnv home("HOME", "/home/someone");
        ScopedEnv state("XDG_STATE_HOME", nullptr);
        EXPECT_EQ(UserFolders::StateHome().value_or(""), "/home/someone/.local/state");
        // These objects stack on the same variable. They end in reverse order, so each restores
        // the value set by the one before it.
        ScopedEnv relative("XDG_STATE_HOME", "state");
        EXPECT_EQ(UserFolders::StateHome().value_or(""), "/home/someone/.local/state");
        ScopedEnv absolute("XDG_STATE_HOME", "/var/state");
        EXPECT_EQ(UserFolders::StateHome().value_or(""), "/var/state");
    }
    // With neither HOME nor the specific variables there is nothing to build a path from, so the
    // result must be empty and not a path relative to the working directory.
    ScopedEnv noHome("HOME", nullptr);
    ScopedEnv noState("XDG_STATE_HOME", nullptr);
    ScopedEnv noData("XDG_DATA_HOME", nullptr);
    ScopedEnv noPictures("XDG_PICTURES_DIR", nullptr);
    EXPECT_FALSE(UserFolders::StateHome());
    EXPECT_FALSE(UserFolders::DataHome());
    EXPECT_FALSE(UserFolders::Pictures());
}

}  // namespace
