/*
 * Exercises the named store that maps keys to text values and keeps them in one encrypted file. A
 * change marks the store dirty, and a save turns the map into two parallel lists, encrypts them
 * and replaces the file. Stores obtained through Get are shared by name and save by themselves,
 * while those constructed directly wait for Save() or the end of a multi-key scope. The tests look
 * at the values in memory, the decrypted file, the number of writes and the log, and cover damaged
 * files and values that do not parse.
 */
#include <gtest/gtest.h>

#include <locale>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "storage/KeyValueStore.h"
#include "storage/StorageLogLevel.h"
#include "tests/storage/StorageFixture.h"

namespace {

class KeyValueStoreTest : public StorageTest {
protected:
    // Take() gives the writes to a store since the previous Take(), so each check counts only the
    // steps just before it.
    WriteCounter writes{StoreDir()};
};

TEST_F(KeyValueStoreTest, EveryCallerGetsTheSameStore) {
    KeyValueStore& a = KeyValueStore::Get("DefaultKVS");
    KeyValueStore& b = KeyValueStore::Get("DefaultKVS");
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(a.AutoSave);
    a.Set("exp", 120);
    EXPECT_EQ(b.GetInt("exp", 0), 120);
    EXPECT_NE(&a, &KeyValueStore::Get("SnowballSetting"));
}

TEST_F(KeyValueStoreTest, ValuesAreStoredAsText) {
    KeyValueStore& kvs = KeyValueStore::Get("Texts");
    kvs.SetMultiKeysScope([&] {
        kvs.Set("int", 42);
        kvs.Set("long", 1700000000123LL);
        kvs.Set("float", 0.1f);
        kvs.Set("double", 0.30000000000000004);
        kvs.Set("yes", true);
        kvs.Set("no", false);
        kvs.Set("name", std::string("雪人"));
        kvs.Set("literal", "text");
        kvs.Set("color", engine::Color(1, 0.5f, 0.25f, 1));
    });
    // The lists come out sorted by key, not in the order of the Set calls. The float 0.1f is
    // stored as "0.1", without the extra digits it would show as a double, and a colour is stored
    // as JSON inside a string, hence the escaped quotes.
    EXPECT_EQ(DecryptedFile("Texts"),
              R"({"keys":["color","double","float","int","literal","long","name","no","yes"],)"
              R"("values":["{\"r\":1.0,\"g\":0.5,\"b\":0.25,\"a\":1.0}","0.30000000000000004","0.1","42","text",)"
              R"("1700000000123","雪人","False","True"]})");
}

// Mirrors the layout of the file: values[i] belongs to keys[i], and keys comes first.
struct StoreLists {
    std::vector<std::string> keys, values;
    template <class V>
    void Fields(V& v) { v("keys", keys)("values", values); }
};

// The file is written from the map without a JSON tree; its bytes must stay those of the two lists
// written as a record, escapes and all.
TEST_F(KeyValueStoreTest, TheFileIsTheRecordOfItsTwoLists) {
    // Covers quotes, backslashes, control characters, bytes that are not valid UTF-8, an empty key
    // and a long value. The explicit length of 4 keeps the zero byte, at which the plain string
    // constructor would stop.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"quote\"and\\slash", "tab\tnew\nline\r\b\f"},
        {std::string("nul\0", 4), "\x01\x1f\x7f"},
        {"bad utf-8 \xff\xc3", "\xe9\x9b\xaa\xe4\xba\xba ok"},
        {"", "empty key"},
        {"long", std::string(5000, 'x')},
    };
    KeyValueStore& kvs = KeyValueStore::Get("Escapes");
    StoreLists expected;
    kvs.SetMultiKeysScope([&] {
        for (const auto& [k, v] : entries) kvs.Set(k, v);
    });
    // The store writes its keys in sorted order, so the expected lists are filled from a sorted
    // map too.
    std::map<std::string, std::string> sorted(entries.begin(), entries.end());
    for (const auto& [k, v] : sorted) {
        expected.keys.push_back(k);
        expected.values.push_back(v);
    }
    EXPECT_EQ(DecryptedFile("Escapes"), engine::RecordJson::Write(expected));

    // Removing the keys one by one leaves a file with two empty lists, whereas RemoveAll() deletes
    // the file.
    kvs.SetMultiKeysScope([&] {
        for (const auto& [k, v] : entries) kvs.Remove(k);
    });
    EXPECT_EQ(DecryptedFile("Escapes"), R"({"keys":[],"values":[]})");
}

TEST_F(KeyValueStoreTest, ContentsSurviveARestart) {
    KeyValueStore::Get("DefaultKVS").Set("rank", 7);
    // 1/3 has no exact decimal form, so the equality after the restart shows that the text keeps
    // enough digits to give back the same float.
    KeyValueStore::Get("DefaultKVS").Set("ratio", 1.0f / 3.0f);
    KeyValueStore::Get("DefaultKVS").Set("tint", engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    // After the reset the store is fetched again by name, so the values below have to come from
    // the file.
    ResetStorageState();
    KeyValueStore& reloaded = KeyValueStore::Get("DefaultKVS");
    EXPECT_EQ(reloaded.GetInt("rank", 0), 7);
    EXPECT_EQ(reloaded.GetFloat("ratio", 0), 1.0f / 3.0f);
    EXPECT_EQ(reloaded.Get<engine::Color>("tint"), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(KeyValueStoreTest, TolerantGettersFallBackOnTextThatDoesNotParse) {
    KeyValueStore& kvs = KeyValueStore::Get("DefaultKVS");
    // The getters forgive outer spaces, a leading plus and the letter case of a bool. A lone comma
    // counts as the decimal point, so "1,5" reads as 1.5, but "1,234.5" has both signs and gives
    // the default. "99999999999" does not fit an int, whose largest value is 2147483647.
    kvs.SetMultiKeysScope([&] {
        kvs.Set("abc", "abc");
        kvs.Set("huge", "99999999999");
        kvs.Set("spaced", " 12 ");
        kvs.Set("plus", "+3");
        kvs.Set("comma", "1,5");
        kvs.Set("point", "1.5");
        kvs.Set("both", "1,234.5");
        kvs.Set("lower", "true");
        kvs.Set("upper", "FALSE");
    });
    EXPECT_EQ(kvs.GetInt("abc", -1), -1);
    EXPECT_EQ(kvs.GetInt("absent", -1), -1);
    EXPECT_EQ(kvs.GetInt("huge", -1), -1) << "beyond int";
    EXPECT_EQ(kvs.GetInt("point", -1), -1);
    EXPECT_EQ(kvs.GetInt("spaced", -1), 12);
    EXPECT_EQ(kvs.GetInt("plus", -1), 3);
    EXPECT_EQ(kvs.GetFloat("abc", -1), -1);
    EXPECT_EQ(kvs.GetFloat("comma", -1), 1.5f) << "written under a comma locale";
    EXPECT_EQ(kvs.GetFloat("point", -1), 1.5f);
    EXPECT_EQ(kvs.GetFloat("both", -1), -1);
    EXPECT_EQ(kvs.GetBool("lower", false), true);
    EXPECT_EQ(kvs.GetBool("upper", true), false);
    EXPECT_EQ(kvs.GetBool("abc", true), true);
    EXPECT_EQ(kvs.GetBool("absent", true), true);
}

// A numpunct that writes 1.5 as "1,5", as a comma locale does.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(KeyValueStoreTest, FloatsIgnoreTheLocale) {
    // The locale owns the facet and deletes it, so there is no delete here. The probe stream is
    // created afterwards because a stream takes the global locale at its construction.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::ostringstream probe;
    probe << 1.5f;
    KeyValueStore& kvs = KeyValueStore::Get("DefaultKVS");
    kvs.Set("ratio", 1.5f);
    kvs.Set("exact", 0.1f);
    const float ratio = kvs.GetFloat("ratio", 0);
    const float exact = kvs.GetFloat("exact", 0);
    // Restored before the ASSERT, which leaves the test when it fails and would then pass the
    // comma locale on to the tests after it.
    std::locale::global(previous);
    ASSERT_EQ(probe.str(), "1,5") << "the locale is in force";
    EXPECT_EQ(kvs.Get<std::string>("ratio"), "1.5");
    EXPECT_EQ(ratio, 1.5f);
    EXPECT_EQ(exact, 0.1f);
}

TEST_F(KeyValueStoreTest, StrictGetReportsWhatItCannotRead) {
    KeyValueStore& kvs = KeyValueStore::Get("DefaultKVS");
    kvs.SetMultiKeysScope([&] {
        kvs.Set("n", 5);
        // 1LL << 40 is 1099511627776, too large for an int but within a 64-bit long, so the same
        // stored text can be read as one type and not as the other.
        kvs.Set("big", 1LL << 40);
        kvs.Set("abc", "abc");
        kvs.Set("flag", true);
    });
    engine::LogCapture log;
    EXPECT_EQ(kvs.Get<int>("n"), 5);
    EXPECT_EQ(kvs.Get<long>("big"), 1LL << 40);
    EXPECT_EQ(kvs.Get<double>("n"), 5.0);
    EXPECT_EQ(kvs.Get<bool>("flag"), true);
    EXPECT_EQ(kvs.Get<int>("absent"), 0);
    EXPECT_EQ(kvs.Get<std::string>("absent"), "");
    // An absent key gives the zero value without a log line; the log is for text that is present
    // but cannot be read.
    EXPECT_TRUE(log.lines().empty());
    // The type itself is refused, even though the stored 5 would fit a short.
    EXPECT_EQ(kvs.Get<short>("n"), 0);
    EXPECT_TRUE(log.Contains("Unsupported primitive type:short"));
    EXPECT_EQ(kvs.Get<int>("abc"), 0);
    EXPECT_EQ(kvs.Get<int>("big"), 0) << "out of int's range";
    EXPECT_EQ(kvs.Get<engine::Color>("abc"), engine::Color(0));
    // The three are "abc" as an int, "big" as an int and "abc" as a colour. The unsupported type
    // above logs a different message.
    EXPECT_EQ(log.Count("KVS:DefaultKVS value of"), 3u);
}

TEST_F(KeyValueStoreTest, RemoveWritesOnlyWhenSomethingWasRemoved) {
    KeyValueStore& kvs = KeyValueStore::Get("DefaultKVS");
    // Removing a key that is not there leaves the store unchanged, so not even an empty file is
    // created.
    EXPECT_FALSE(kvs.Remove("absent"));
    EXPECT_EQ(writes.Take("DefaultKVS"), 0);
    EXPECT_FALSE(std::filesystem::exists(StoreFile("DefaultKVS")));
    kvs.Set("a", 1);
    kvs.Set("b", 2);
    EXPECT_EQ(writes.Take("DefaultKVS"), 2) << "AutoSave writes on every change";
    EXPECT_TRUE(kvs.Remove("a"));
    EXPECT_EQ(writes.Take("DefaultKVS"), 1);
    EXPECT_EQ(DecryptedFile("DefaultKVS"), R"({"keys":["b"],"values":["2"]})");
}

TEST_F(KeyValueStoreTest, AMultiKeyScopeWritesOnceAndKeepsAutoSave) {
    KeyValueStore& kvs = KeyValueStore::Get("StageScores");
    kvs.SetMultiKeysScope([&] {
        for (int i = 0; i < 5; ++i) kvs.Set("stage" + std::to_string(i), i * 10);
        // The scope works by switching AutoSave off while the function runs, so the five Set calls
        // end in a single write.
        EXPECT_FALSE(kvs.AutoSave);
    });
    EXPECT_TRUE(kvs.AutoSave);
    EXPECT_EQ(writes.Take("StageScores"), 1);

    // A store constructed directly starts with AutoSave off. The scope still writes once at its
    // end, then puts back the setting it found rather than turning AutoSave on.
    KeyValueStore manual("Manual", ObjectStorage::Default());
    manual.SetMultiKeysScope([&] { manual.Set("x", 1); });
    EXPECT_FALSE(manual.AutoSave);
    EXPECT_EQ(writes.Take("Manual"), 1);
    manual.Set("y", 2);
    EXPECT_EQ(writes.Take("Manual"), 0) << "without AutoSave only Save() writes";
    manual.Save();
    // The first Save() cleared the dirty mark, so this one has nothing to write.
    manual.Save();
    EXPECT_EQ(writes.Take("Manual"), 1) << "a clean store is not written again";
}

TEST_F(KeyValueStoreTest, RemoveAllDeletesTheFileAndKeepsTheInstance) {
    KeyValueStore& kvs = KeyValueStore::Get("DefaultKVS");
    kvs.Set("exp", 1);
    engine::LogCapture log;
    kvs.RemoveAll();
    EXPECT_TRUE(log.Contains("Remove all keys of KVS:DefaultKVS"));
    EXPECT_FALSE(std::filesystem::exists(StoreFile("DefaultKVS")));
    // References held by callers stay valid after RemoveAll(), because the same object is emptied
    // and not replaced.
    EXPECT_EQ(&KeyValueStore::Get("DefaultKVS"), &kvs);
    EXPECT_FALSE(kvs.HasKey("exp"));
    EXPECT_FALSE(kvs.IsDirty());
}

TEST_F(KeyValueStoreTest, ClearingTheStorageKeepsCachedStoresInMemory) {
    KeyValueStore& kvs = KeyValueStore::Get("DefaultKVS");
    kvs.Set("exp", 3);
    // Deletes the files underneath the store without telling it, so the value still answers from
    // memory.
    EXPECT_TRUE(ObjectStorage::Default()->RemoveAll());
    EXPECT_EQ(kvs.GetInt("exp", 0), 3);
    EXPECT_FALSE(std::filesystem::exists(StoreFile("DefaultKVS")));
}

TEST_F(KeyValueStoreTest, LoadLogs) {
    KeyValueStore store("Fresh", ObjectStorage::Default());
    {
        engine::LogCapture log;
        store.Load();
        EXPECT_TRUE(log.lines().empty()) << "not-found is verbose only";
    }
    // The level is shared by all storage code, so it is raised for these calls and set back before
    // the checks.
    StorageLogLevel::LogLevel = LogLevel::Vorbose;
    engine::LogCapture log;
    store.Load();
    store.Set("k", "v");
    // This store does not save by itself, so "k" has not reached a file. The load finds nothing
    // and must not clear the map.
    store.Load();
    StorageLogLevel::LogLevel = LogLevel::Info;
    EXPECT_TRUE(log.Contains("Key:Fresh not found"));
    EXPECT_TRUE(log.Contains("KVS:Fresh is marked dirty"));
    EXPECT_TRUE(store.HasKey("k")) << "with no file a reload leaves the map as it was";
}

TEST_F(KeyValueStoreTest, AFailedWriteKeepsTheStoreDirty) {
    KeyValueStore& kvs = KeyValueStore::Get("DefaultKVS");
    // A directory with something in it, standing where the file belongs, makes the replacement
    // fail.
    std::filesystem::create_directories(StoreFile("DefaultKVS") / "blocker");
    engine::LogCapture log;
    kvs.Set("exp", 9);
    EXPECT_TRUE(kvs.IsDirty());
    EXPECT_TRUE(log.Contains("ObjectStorage: cannot replace"));
    std::filesystem::remove_all(StoreFile("DefaultKVS"));
    // The value 9 stayed in memory and the store stayed dirty, so this Save() writes it once the
    // way is free.
    kvs.Save();
    EXPECT_FALSE(kvs.IsDirty());
    EXPECT_EQ(DecryptedFile("DefaultKVS"), R"({"keys":["exp"],"values":["9"]})");
}

struct CorruptCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique.
    const char* name;
    std::string contents;  // raw file contents
};

// Adds just the parameter interface, as the fixture already brings the GoogleTest base class.
class CorruptStoreFile : public KeyValueStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

std::string Encrypted(const std::string& plain) {
    return Enc(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory).EncryptString(plain);
}

TEST_P(CorruptStoreFile, StartsEmptyKeepsTheFileAsideAndGoesOn) {
    const std::string& contents = GetParam().contents;
    // Planted before Get is called, which is when the store reads its file.
    data.Write(StoreFile("DefaultKVS").lexically_relative(data.path()), contents);
    engine::LogCapture log;
    KeyValueStore& kvs = KeyValueStore::Get("DefaultKVS");
    EXPECT_FALSE(kvs.HasKey("exp"));
    EXPECT_EQ(kvs.GetInt("exp", 4), 4);
    EXPECT_TRUE(log.Contains("kept as DefaultKVS.corrupt-"));
    auto aside = AsideFiles("DefaultKVS");
    ASSERT_EQ(aside.size(), 1u);
    // This save writes a new file under the usual name. The copy kept aside must still hold the
    // original bytes afterwards.
    kvs.Set("exp", 5);
    EXPECT_EQ(DecryptedFile("DefaultKVS"), R"({"keys":["exp"],"values":["5"]})");
    EXPECT_EQ(data.Read(StoreDir().filename() / aside[0]), contents) << "the unreadable file is not overwritten";
}

// A well-formed file, which the first cases cut short or alter.
const std::string kGood = Encrypted(R"({"keys":["exp","rank"],"values":["10","2"]})");

// Cases wrapped in Encrypted() decrypt correctly and fail on what the text holds, such as two keys
// with one value. The others fail earlier, on the raw bytes. An empty file counts as damaged, not
// as a new store.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptStoreFile,
    ::testing::Values(CorruptCase{"Truncated", kGood.substr(0, kGood.size() / 2)},
                      CorruptCase{"TruncatedOnABlock", kGood.substr(0, 24)},
                      CorruptCase{"NotBase64", "{\"keys\":[\"exp\"],\"values\":[\"1\"]}"},
                      CorruptCase{"WrongPadding", kGood.substr(0, kGood.size() - 1) + "A"},
                      CorruptCase{"NotJson", Encrypted("keys=exp;values=10")},
                      CorruptCase{"JsonButNotAnObject", Encrypted(R"(["exp","10"])")},
                      CorruptCase{"ListsOfDifferentLength", Encrypted(R"({"keys":["exp","rank"],"values":["10"]})")},
                      CorruptCase{"KeysThatAreNotStrings", Encrypted(R"({"keys":[1,2],"values":["10","2"]})")},
                      CorruptCase{"ListsThatAreNotLists", Encrypted(R"({"keys":5,"values":5})")},
                      CorruptCase{"Empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, AValueThatDoesNotReadIsKeptAsideOnceBeforeItIsReplaced) {
    // The file itself is well formed, so the store loads; the trouble shows only when a value is
    // asked for as a type. The first one has 21 digits, far beyond an int.
    WriteEncrypted("DefaultKVS", R"({"keys":["Exp","Rank","soundOn"],"values":["123456789012345678901","lots","maybe"]})");
    KeyValueStore& kvs = KeyValueStore::Get("DefaultKVS");
    engine::LogCapture log;
    EXPECT_EQ(kvs.GetInt("Exp", -1), -1);
    EXPECT_EQ(kvs.Get<int>("Rank"), 0);
    EXPECT_EQ(kvs.GetBool("soundOn", true), true);
    EXPECT_EQ(kvs.GetInt("Exp", -1), -1);
    // Four reads but three copies: the second read of Exp finds the copy made by the first and
    // logs that instead.
    EXPECT_EQ(log.Count("; kept as"), 3u) << "once per value";
    EXPECT_TRUE(log.Contains("already kept as"));
    kvs.Set("Exp", 10);
    kvs.Set("Rank", 1);
    const std::string file = DecryptedFile("DefaultKVS");
    // Exp and Rank now hold 10 and 1, so their old texts can only come from the copies, which are
    // stored as further keys in the same file.
    for (const char* text : {"123456789012345678901", "lots", "maybe"})
        EXPECT_NE(file.find(std::string("\"") + text + "\""), std::string::npos) << text << " in " << file;
    EXPECT_NE(file.find("\"Exp.corrupt-"), std::string::npos) << file;
}

}  // namespace
