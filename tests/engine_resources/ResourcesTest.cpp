/*
 * Checks that resource lookup gives the same answers from a folder on disk and from memory, and
 * which source wins when several are present. The parameterised fixture writes one set of files
 * into either kind of reader and installs it, so a single test body runs against both. The last
 * test stacks an installed reader and then an environment override on the default, and watches the
 * contents and the version number as each comes and goes. Installed readers and environment
 * changes are process-wide state, so scoped objects undo them at the end of each block.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/resources/FolderResources.h"
#include "engine/resources/MemoryResources.h"
#include "engine/resources/Resources.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

using namespace engine;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Installs a reader for one test, then goes back to the default.
struct UsedReader {
    explicit UsedReader(std::shared_ptr<const ResourceReader> reader) { Resources::Use(std::move(reader)); }
    // Clears the installed reader rather than putting back an earlier one, so nesting two of these
    // would not restore the outer reader.
    ~UsedReader() { Resources::Use(nullptr); }
};

// The same names behave the same whichever reader holds the files.
class EveryReader : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The font entry needs its explicit length of 6: built from the bare literal, the string
        // would end at the leading zero byte and be empty.
        const std::pair<const char*, std::string> files[] = {
            {"Settings/AdManager", "{\"a\":1}"}, {"Configs/AppConfig.json", "{}"}, {"top.txt", "top"},
            {"Fonts/Face.otf", std::string("\0OTTO\xff", 6)}};
        if (GetParam()) {
            auto memory = std::make_shared<MemoryResources>();
            for (const auto& [name, bytes] : files) memory->Put(name, bytes);
            used = std::make_unique<UsedReader>(memory);
        } else {
            for (const auto& [name, bytes] : files) root.Write(name, bytes);
            used = std::make_unique<UsedReader>(std::make_shared<FolderResources>(root.path()));
        }
    }
    // Members are destroyed in reverse order: the reader is uninstalled first, then its folder
    // goes, and the variable is restored last.
    ScopedEnv unset{"SNOWBALL_RESOURCES", nullptr};
    TempDir root;
    std::unique_ptr<UsedReader> used;
};

TEST_P(EveryReader, FindsByPathWithOrWithoutExtensionAndNothingOutside) {
    EXPECT_EQ(Resources::Load("Settings/AdManager"), "{\"a\":1}");
    EXPECT_EQ(Resources::Load("Configs/AppConfig"), "{}");
    EXPECT_EQ(Resources::Find("Configs/AppConfig"), "Configs/AppConfig.json");
    EXPECT_EQ(Resources::Load("top"), "top");
    EXPECT_EQ(Resources::Load("Fonts/Face.otf"), std::string("\0OTTO\xff", 6)) << "bytes, not text up to a zero";
    // None of these may match: a folder name, a wrong extension, an empty name, and spellings such
    // as a doubled slash or a dot segment that a file system alone would accept.
    for (const char* missing : {"Settings/Missing", "Settings", "Configs/AppConfig.txt", "", "/top.txt",
                                       "Settings//AdManager", "./top.txt", "Settings/../top.txt", "Settings/"})
        EXPECT_FALSE(Resources::Exists(missing)) << missing;
}

INSTANTIATE_TEST_SUITE_P(Resources, EveryReader, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Memory" : "Folder"; });

TEST(Resources, TheEnvironmentWinsOverTheInstalledReaderWhichWinsOverTheSourceTree) {
    ScopedEnv unset("SNOWBALL_RESOURCES", nullptr);
    EXPECT_TRUE(Resources::Exists("Lang/en")) << Resources::Reader().Describe();
    const auto atStart = Resources::Version();
    {
        UsedReader memory(std::make_shared<MemoryResources>(MemoryResources{{"Lang/en", "memory"}}));
        EXPECT_EQ(Resources::Load("Lang/en"), "memory");
        const auto installed = Resources::Version();
        EXPECT_NE(installed, atStart);
        TempDir env;
        env.Write("Lang/en.json", "env");
        {
            ScopedEnv set("SNOWBALL_RESOURCES", env.path().c_str());
            EXPECT_EQ(Resources::Load("Lang/en"), "env");
            EXPECT_EQ(Resources::Reader().Describe(), env.path().string());
            // The version has to change here too, although nothing called Use: setting the
            // variable alone switches the reader.
            EXPECT_NE(Resources::Version(), installed);
        }
        EXPECT_EQ(Resources::Load("Lang/en"), "memory");
    }
    EXPECT_NE(Resources::Load("Lang/en"), "memory");
}

}  // namespace
