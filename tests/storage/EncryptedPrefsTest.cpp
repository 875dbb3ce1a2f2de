/*
 * Checks how records and flags are kept in the preferences, where both the name and the value are
 * stored as cipher text. The tests save and load through IOUtility, and go around it with their
 * own cipher to inspect what was stored or to plant values it would not write. They also read
 * prefs.json itself, because a save or a delete must reach the disk without a separate flush.
 * Values that cannot be read must give the default and stay in the file under a second name.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "storage/IOUtility.h"
#include "tests/storage/StorageFixture.h"

namespace {

struct SkinData {
    int selected = 0;
    // The default is a list holding one 0, not an empty list, and it remains when a stored record
    // does not name the member.
    std::vector<int> unlocked{0};
    template <class V>
    void Fields(V& v) {
        // The order of these calls is the order of the members in the stored JSON, which the
        // round-trip test compares as text.
        v("selected", selected)("unlocked", unlocked);
    }
};

class EncryptedPrefsTest : public StorageTest {
protected:
    // Must use the pass phrase and salt that IOUtility uses, or the encrypted names computed here
    // would not match the stored ones.
    Enc enc{CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt};
    // Encrypts the name to find the entry, then decrypts its value. "?" stands for text that does
    // not decrypt, so an absent entry cannot pass for a stored "0" or "1".
    std::string Stored(const std::string& key) { return enc.DecryptString(engine::Prefs::GetString(enc.EncryptString(key))).value_or("?"); }
};

TEST_F(EncryptedPrefsTest, RecordsRoundTripUnderAnEncryptedKeyAndAreOnDiskAtOnce) {
    SkinData d;
    d.selected = 3;
    d.unlocked = {0, 3, 5};
    IOUtility::SaveEncryptedObject("SkinDataKey", d);
    const std::string file = data.Read("prefs.json");
    EXPECT_NE(file.find(enc.EncryptString("SkinDataKey")), std::string::npos) << "flushed by the save itself";
    EXPECT_EQ(file.find("SkinDataKey"), std::string::npos) << "no logical key in the clear";
    EXPECT_EQ(Stored("SkinDataKey"), R"({"selected":3,"unlocked":[0,3,5]})");
    auto back = IOUtility::LoadEncryptedObject<SkinData>("SkinDataKey");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->unlocked, d.unlocked);
    EXPECT_FALSE(IOUtility::LoadEncryptedObject<SkinData>("UserData").has_value());
}

TEST_F(EncryptedPrefsTest, ARecordMissingAMemberKeepsItsDefault) {
    engine::Prefs::SetString(enc.EncryptString("SkinDataKey"), enc.EncryptString(R"({"selected":2})"));
    auto back = IOUtility::LoadEncryptedObject<SkinData>("SkinDataKey");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->selected, 2);
    EXPECT_EQ(back->unlocked, std::vector<int>{0});
}

TEST_F(EncryptedPrefsTest, BoolsAreOneAndZero) {
    // Nothing is stored yet, so both defaults are tried to show that the answer comes from the
    // argument.
    EXPECT_TRUE(IOUtility::LoadEncryptedBool("Vibration", true));
    EXPECT_FALSE(IOUtility::LoadEncryptedBool("Vibration", false));
    IOUtility::SaveEncryptedBool("Vibration", true);
    EXPECT_EQ(Stored("Vibration"), "1");
    EXPECT_TRUE(IOUtility::LoadEncryptedBool("Vibration", false));
    IOUtility::SaveEncryptedBool("Vibration", false);
    EXPECT_EQ(Stored("Vibration"), "0");
    EXPECT_FALSE(IOUtility::LoadEncryptedBool("Vibration", true));
    // Text that decrypts but is not exactly "1" reads as false even when the default is true,
    // including " 1" and the empty text. The default is for values that are absent or do not
    // decrypt.
    for (const char* other : {"True", "true", "2", " 1", ""}) {
        engine::Prefs::SetString(enc.EncryptString("Vibration"), enc.EncryptString(other));
        EXPECT_FALSE(IOUtility::LoadEncryptedBool("Vibration", true)) << '"' << other << '"';
    }
}

TEST_F(EncryptedPrefsTest, DeleteRemovesAndFlushes) {
    IOUtility::SaveEncryptedBool("Vibration", true);
    ASSERT_TRUE(engine::Prefs::HasKey(enc.EncryptString("Vibration")));
    IOUtility::DeleteEncryptedKey("Vibration");
    EXPECT_FALSE(engine::Prefs::HasKey(enc.EncryptString("Vibration")));
    EXPECT_FALSE(IOUtility::LoadEncryptedBool("Vibration", false)) << "gone, so the default answers";
    EXPECT_EQ(data.Read("prefs.json"), "{}");
}

TEST_F(EncryptedPrefsTest, AnUnreadableValueGivesTheDefaultAndIsKeptAside) {
    const std::string key = enc.EncryptString("UserData");
    // Each value fails at a different step: not Base64, cipher text cut short, decrypted text that
    // is not JSON, and JSON with a string where selected needs a number.
    for (const std::string& bad : {std::string("garbage!"), enc.EncryptString("UserData").substr(0, 20),
                                   enc.EncryptString("not json"), enc.EncryptString(R"({"selected":"x"})")}) {
        // Clears the copy kept aside in the round before, which could otherwise satisfy the checks
        // of this one.
        engine::Prefs::DeleteAll();
        engine::Prefs::SetString(key, bad);
        engine::LogCapture log;
        EXPECT_FALSE(IOUtility::LoadEncryptedObject<SkinData>("UserData").has_value()) << bad;
        EXPECT_TRUE(log.Contains("Encrypted preference UserData"));
        // The suffix is computed again after the load, so the check relies on it being the same
        // text the load used.
        const std::string aside = key + engine::AtomicFile::AsideSuffix();
        EXPECT_EQ(engine::Prefs::GetString(aside), bad);
        EXPECT_NE(data.Read("prefs.json").find(aside), std::string::npos) << "kept on disk";
    }
    engine::Prefs::SetString(enc.EncryptString("Vibration"), "garbage!");
    EXPECT_TRUE(IOUtility::LoadEncryptedBool("Vibration", true));
}

TEST_F(EncryptedPrefsTest, ANumberWhereTheCipherTextBelongsIsKeptAsideBeforeTheNextSave) {
    const std::string key = enc.EncryptString("UserData");
    // Written straight to the file, because the entry has to be a JSON number, which the string
    // setter would not produce.
    data.Write("prefs.json", "{\"" + key + "\":41}");
    engine::LogCapture log;
    EXPECT_FALSE(IOUtility::LoadEncryptedObject<SkinData>("UserData").has_value());
    EXPECT_TRUE(log.Contains("Encrypted preference UserData is not cipher text"));
    IOUtility::SaveEncryptedObject("UserData", SkinData{});
    const std::string aside = key + engine::AtomicFile::AsideSuffix();
    // The copy is still the bare number 41, without quotes, and it outlives the save that replaced
    // the original entry.
    EXPECT_NE(data.Read("prefs.json").find("\"" + aside + "\":41"), std::string::npos) << data.Read("prefs.json");
}

}  // namespace
