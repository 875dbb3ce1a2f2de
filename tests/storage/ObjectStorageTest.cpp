/*
 * Runs ObjectStorage against real files in a test's own data directory and compares what it leaves
 * on disk with expected JSON. The Progress record travels through Save into a file, or from a file
 * written by the test through Overwrite into an existing object. FixedPath places the storage
 * under custom in that directory, while a separate Enc with the same directory name lets the tests
 * produce and decrypt files without going through the storage.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "storage/ObjectStorage.h"
#include "tests/storage/StorageFixture.h"

namespace {

struct Progress {
    int exp = 0;
    std::string name = "default";
    std::vector<int> scores;
    template <class V>
    void Fields(V& v) {
        // The order of these calls is the order of the keys in the saved JSON, which the tests
        // compare as text, so moving a field changes the expected strings.
        v("exp", exp)("name", name)("scores", scores);
    }
};

class FixedPath : public DataPath {
public:
    explicit FixedPath(std::filesystem::path p) : p_(std::move(p)) {}
    std::filesystem::path Path() const override { return p_; }

private:
    std::filesystem::path p_;
};

class ObjectStorageTest : public StorageTest {
protected:
    // Needs data from the StorageTest base, which is constructed first, and must stay above
    // storage, which is built from it.
    std::shared_ptr<DataPath> path = std::make_shared<FixedPath>(data / "custom");
    ObjectStorage storage{"TestStorageDir", path};
    Enc enc{CipherSettings::kObjectStoragePassPhrase, "TestStorageDir"};
};

TEST_F(ObjectStorageTest, SaveWritesTheEncryptedRecordJsonAtDataPathDirectoryKey) {
    Progress p;
    p.exp = 12;
    p.scores = {3, 4};
    ASSERT_TRUE(storage.Save("Progress", p));
    const std::string file = data.Read("custom/TestStorageDir/Progress");
    EXPECT_NE(file.back(), '\n') << "no trailing newline";
    EXPECT_EQ(enc.DecryptString(file), R"({"exp":12,"name":"default","scores":[3,4]})");
}

TEST_F(ObjectStorageTest, OverwriteReadsIntoTheExistingObject) {
    // The file holds exp alone, so name has no value to read and must keep what the object had.
    data.Write("custom/TestStorageDir/Progress", enc.EncryptString(R"({"exp":30})"));
    Progress p;
    p.name = "earlier";
    ASSERT_TRUE(storage.Overwrite("Progress", p));
    EXPECT_EQ(p.exp, 30);
    EXPECT_EQ(p.name, "earlier");
    EXPECT_FALSE(storage.Overwrite("Missing", p));
}

TEST_F(ObjectStorageTest, WithoutEncryptionTheFileIsPlainRecordJson) {
    storage.EncryptData = false;
    ASSERT_TRUE(storage.Save("Plain", Progress{}));
    EXPECT_EQ(data.Read("custom/TestStorageDir/Plain"), R"({"exp":0,"name":"default","scores":[]})");
}

TEST_F(ObjectStorageTest, RemoveAndRemoveAll) {
    EXPECT_FALSE(storage.RemoveAll()) << "no directory yet";
    EXPECT_FALSE(std::filesystem::exists(data / "custom/TestStorageDir")) << "and none created";
    ASSERT_TRUE(storage.Save("a", Progress{}));
    ASSERT_TRUE(storage.Save("b", Progress{}));
    EXPECT_TRUE(storage.Remove("a"));
    EXPECT_FALSE(storage.Remove("a"));
    engine::LogCapture log;
    EXPECT_TRUE(storage.RemoveAll());
    EXPECT_TRUE(log.Contains("Remove all object in " + (data / "custom/TestStorageDir").string()));
    // RemoveAll empties the directory but leaves it in place.
    EXPECT_TRUE(std::filesystem::is_directory(data / "custom/TestStorageDir"));
    EXPECT_TRUE(data.List("custom/TestStorageDir").empty());
    EXPECT_TRUE(storage.Save("c", Progress{})) << "usable again at once";
}

TEST_F(ObjectStorageTest, KeysThatAreNotPlainFileNamesAreRefused) {
    engine::LogCapture log;
    // From custom/TestStorageDir the key ../escape would resolve to custom/escape, the place
    // checked after the loop.
    for (const char* key : {"", ".", "..", "../escape", "a/b", "/abs"}) {
        EXPECT_FALSE(storage.Save(key, Progress{})) << key;
        Progress p;
        EXPECT_FALSE(storage.Overwrite(key, p)) << key;
    }
    EXPECT_FALSE(std::filesystem::exists(data / "custom/escape"));
    EXPECT_TRUE(log.Contains("refused key"));
}

TEST_F(ObjectStorageTest, AnUnreadableFileIsKeptAsideAndReadsAsMissing) {
    // The first text fails at decryption; the second decrypts, but its exp is a string where the
    // record has an int.
    const std::string notDecryptable = "this is not base64";
    const std::string notTheRecord = enc.EncryptString(R"({"exp":"twelve"})");
    for (const std::string& contents : {notDecryptable, notTheRecord}) {
        data.Write("custom/TestStorageDir/Progress", contents);
        Progress p;
        p.exp = 5;
        engine::LogCapture log;
        EXPECT_FALSE(storage.Overwrite("Progress", p));
        EXPECT_EQ(p.exp, 5);
        EXPECT_TRUE(log.Contains("kept as Progress.corrupt-"));
        EXPECT_FALSE(std::filesystem::exists(data / "custom/TestStorageDir/Progress"));
        auto names = data.List("custom/TestStorageDir");
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(data.Read("custom/TestStorageDir/" + names.back()), contents);
        // Clears the file set aside in this round, so the last name listed in the next round
        // belongs to that round.
        std::filesystem::remove_all(data / "custom/TestStorageDir");
        std::filesystem::create_directories(data / "custom/TestStorageDir");
    }
}

TEST_F(ObjectStorageTest, TheDefaultStorageLivesInTheDataDirectory) {
    ASSERT_TRUE(ObjectStorage::Default()->Save("k", Progress{}));
    EXPECT_TRUE(std::filesystem::exists(StoreFile("k")));
    EXPECT_EQ(DecryptedFile("k"), R"({"exp":0,"name":"default","scores":[]})");
}

}  // namespace
