#include "storage/IOUtility.h"

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/Prefs.h"
#include "storage/CipherSettings.h"
#include "storage/Enc.h"

const Enc& IOUtility::Cipher() {
    // Built on first use and kept, so the key derivation runs once.
    static const Enc enc(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt);
    return enc;
}

void IOUtility::SaveEncryptedText(std::string_view key, std::string_view text) {
    engine::Prefs::SetString(Cipher().EncryptString(key), Cipher().EncryptString(text));
    engine::Prefs::Save();
}

void IOUtility::PrepareCiphers() {
    Enc::PrepareKey(CipherSettings::kPrefsPassPhrase, CipherSettings::kPrefsSalt);
    Enc::PrepareKey(CipherSettings::kObjectStoragePassPhrase, CipherSettings::kDefaultStorageDirectory);
}

std::optional<std::string> IOUtility::LoadEncryptedText(std::string_view key) {
    const std::string encryptedKey = Cipher().EncryptString(key);
    std::string stored = engine::Prefs::GetString(encryptedKey, "");
    if (stored.empty()) {
        // Something other than cipher text in its place (an integer): nothing reads, but it is kept.
        if (engine::Prefs::HasKey(encryptedKey)) KeepAside(key, "is not cipher text");
        return std::nullopt;
    }
    auto plain = Cipher().DecryptString(stored);
    if (!plain) KeepAside(key, "cannot be decrypted");
    return plain;
}

void IOUtility::KeepAside(std::string_view key, std::string_view reason) {
    const std::string encryptedKey = Cipher().EncryptString(key);
    // The unreadable value stays in the store under its own key, so the next save of this record
    // cannot make it vanish unnoticed.
    const std::string asideKey = encryptedKey + engine::AtomicFile::AsideSuffix();
    engine::Prefs::CopyValue(encryptedKey, asideKey);
    engine::Prefs::Save();
    engine::Log::Warning("Encrypted preference " + std::string(key) + " " + std::string(reason) + "; kept as " +
                         asideKey);
}

void IOUtility::SaveEncryptedBool(std::string_view key, bool value) { SaveEncryptedText(key, value ? "1" : "0"); }

bool IOUtility::LoadEncryptedBool(std::string_view key, bool fallback) {
    auto text = LoadEncryptedText(key);
    return text ? *text == "1" : fallback;
}

void IOUtility::DeleteEncryptedKey(std::string_view key) {
    engine::Prefs::DeleteKey(Cipher().EncryptString(key));
    engine::Prefs::Save();
}
