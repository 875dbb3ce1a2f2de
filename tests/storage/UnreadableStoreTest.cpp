// A store file that is there but cannot be read is never written over or removed in that run: the
// store starts empty, the game says why, and the bytes on disk stay as they were.
#include <gtest/gtest.h>

#include <cerrno>

#include "engine/core/Log.h"
#include "engine/prefs/FileFaults.h"
#include "storage/KeyValueStore.h"
#include "tests/storage/StorageFixture.h"

namespace {

// name becomes the end of the test's name, err the errno that the injected read fault reports.
struct Case {
    const char* name;
    int err;
};

class UnreadableStore : public StorageTest, public testing::WithParamInterface<Case> {};

TEST_P(UnreadableStore, IsKeptAsItIs) {
    // exp is 900 on disk, so getting the fallback -1 below shows that the file was not loaded.
    WriteEncrypted("DefaultKVS", R"({"keys":["exp"],"values":["900"]})");
    const std::string original = data.Read(StoreFile("DefaultKVS").lexically_relative(data.path()));
    engine::LogCapture log;
    engine::FileFaults::Scope fault([&](engine::FileOp op, const std::filesystem::path& p) {
        // A result of 0 lets the operation through, so this fault hits just the reads of
        // DefaultKVS; a write or removal would not be stopped here and would show up in the checks
        // on disk.
        return op == engine::FileOp::Read && p.filename() == "DefaultKVS" ? GetParam().err : 0;
    });
    KeyValueStore& kvs = KeyValueStore::Get("DefaultKVS");
    EXPECT_EQ(kvs.GetInt("exp", -1), -1);
    kvs.Set("exp", 10);
    EXPECT_EQ(kvs.GetInt("exp", -1), 10) << "the run goes on in memory";
    kvs.RemoveAll();
    EXPECT_EQ(data.Read(StoreFile("DefaultKVS").lexically_relative(data.path())), original);
    // A single entry means that no copy was set aside and no temporary file was left behind.
    EXPECT_EQ(data.List(StoreDir().filename()), std::vector<std::string>{"DefaultKVS"});
    EXPECT_TRUE(log.Contains("DefaultKVS")) << "the error names the file";
    EXPECT_TRUE(log.Contains("not saved this run"));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableStore, testing::Values(Case{"PermissionDenied", EACCES}, Case{"IoError", EIO}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, ADirectoryInThePlaceOfAStoreFileIsLeftAlone) {
    // The inner directory keeps the outer one from being empty, so a plain remove cannot delete it
    // and a rename of a file cannot replace it.
    std::filesystem::create_directories(StoreFile("DefaultKVS") / "inside");
    engine::LogCapture log;
    KeyValueStore& kvs = KeyValueStore::Get("DefaultKVS");
    kvs.Set("exp", 10);
    EXPECT_TRUE(std::filesystem::is_directory(StoreFile("DefaultKVS") / "inside"));
    EXPECT_TRUE(log.Contains("not saved this run"));
}

}  // namespace
