/*
 * Pins down the text cipher that the storage code relies on: the size of its output, its
 * repeatability, its exact bytes and what it refuses to decrypt. Two shared instances, one with
 * the storage settings and one with the preference settings, serve most of the tests, while others
 * build their own to show that equal settings give equal results. The fixed cipher texts tie the
 * code to files already saved, so a failure there means stored data would no longer open.
 */
#include <gtest/gtest.h>

#include "storage/CipherSettings.h"
#include "storage/Enc.h"

namespace {

// Built on the first call and then shared, here and in Prefs() below, so the tests do not
// construct a new cipher each time.
const Enc& Storage() {
    static const Enc enc(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory);
    return enc;
}
const Enc& Prefs() {
    static const Enc enc(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt);
    return enc;
}

// Padding adds at least one byte, so 15 bytes fill one 16-byte block (24 Base64 characters) and 16
// bytes need two (44). Each of the five Chinese characters takes 3 bytes in UTF-8, which makes 15,
// and the added "a" makes 16.
TEST(Enc, CipherTextIsWholePaddedBlocksInBase64) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 24}, {"0123456789abcde", 24}, {"0123456789abcdef", 44}, {"雪球雪球雪", 24}, {"雪球雪球雪a", 44}};
    for (const auto& [plain, length] : cases) {
        std::string cipher = Storage().EncryptString(plain);
        EXPECT_EQ(cipher.size(), length) << plain;
        EXPECT_EQ(cipher.find('\n'), std::string::npos);
        EXPECT_EQ(Storage().DecryptString(cipher), plain);
    }
}

// Encrypted preferences are looked up by the cipher text of their name, so a random element in the
// encryption would make stored records impossible to find.
TEST(Enc, EqualPlainTextGivesEqualCipherTextAcrossInstances) {
    Enc again(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt);
    EXPECT_EQ(Prefs().EncryptString("UserData"), again.EncryptString("UserData"));
    EXPECT_NE(Prefs().EncryptString("UserData"), Storage().EncryptString("UserData"));
}

TEST(Enc, MatchesAnIndependentDerivation) {
    // Computed outside this code (PBKDF2-HMAC-SHA1 x1000 → 48 bytes: key 0..31, IV 32..47, then
    // AES-256-CBC/PKCS#7 and Base64), so a change of any cipher parameter or setting shows here: it
    // would make every saved file unreadable.
    EXPECT_EQ(Storage().EncryptString(""), "GvEadBhHVct/4iGz4FBJFA==");
    EXPECT_EQ(Storage().EncryptString(R"({"keys":[],"values":[]})"), "DHcL7JJhFw0wvAYYdloQSmcneb6+cJO0whvc9QM9QnU=");
    EXPECT_EQ(Prefs().EncryptString("UserData"), "1ukH1Vo5GQ8no6yeWukK9A==");
    EXPECT_EQ(Prefs().EncryptString("0123456789abcdef"), "G9z2KpkJahLMkUJvPH+bDin6TyhYxH/b7O+H2jI4hXU=");
}

// The keys derived on worker threads at start-up are the same keys, each taken only by an Enc of
// its own pass phrase and salt.
TEST(Enc, KeysPreparedInTheBackgroundAreTheSameKeysAndOnlyForTheirOwnPassPhraseAndSalt) {
    // Shares its pass phrase with the preference key but not its salt, and is prepared first: a
    // lookup by pass phrase alone would hand the wrong key to prefs below.
    Enc::PrepareKey(CipherSettings::kPrefsPassPhrase, "another salt");
    Enc::PrepareKey(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory);
    Enc::PrepareKey(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt);
    const Enc prefs(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt);
    const Enc storage(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory);
    EXPECT_EQ(prefs.EncryptString("UserData"), "1ukH1Vo5GQ8no6yeWukK9A==");
    EXPECT_EQ(storage.EncryptString(""), "GvEadBhHVct/4iGz4FBJFA==");
    const Enc other(CipherSettings::kPrefsPassPhrase, "another salt");
    EXPECT_NE(other.EncryptString("UserData"), "1ukH1Vo5GQ8no6yeWukK9A==");
}

// The cut to 20 characters leaves at most 15 bytes, less than a block. Ending in "A=" instead of
// "==" makes 17 bytes, one too many. The text from Prefs() has whole blocks but was made with
// another key.
TEST(Enc, DecryptRefusesTextItDidNotWrite) {
    const std::string good = Storage().EncryptString("record");
    for (const std::string& bad : {std::string("abc"), good.substr(0, good.size() - 1), good.substr(0, 20),
                                   good.substr(0, good.size() - 2) + "A=", std::string("!!!!!!!!"),
                                   std::string("AAAAAAAAAAAAAAAAAAAA"), Prefs().EncryptString("record"), good + "\n"}) {
        EXPECT_FALSE(Storage().DecryptString(bad).has_value()) << bad;
    }
}

}  // namespace
