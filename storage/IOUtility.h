// The encrypted preferences (EncryptedPrefs): records and flags kept in the platform preference
// store under an encrypted key with an encrypted value (the cipher of CipherSettings' kPrefs*
// values). Every write flushes the store to disk. A value that cannot be decrypted or read is copied
// aside to "<encrypted key>.corrupt-<time>" and the default is returned. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/RecordJson.h"

class Enc;

class IOUtility {
public:
    template <engine::Record T>
    static void SaveEncryptedObject(std::string_view key, const T& value) {
        SaveEncryptedText(key, engine::RecordJson::Write(value));
    }
    // A new record read from the stored record JSON; none when nothing (readable) is stored.
    template <engine::Record T>
    static std::optional<T> LoadEncryptedObject(std::string_view key) {
        auto text = LoadEncryptedText(key);
        if (!text) return std::nullopt;
        T record{};
        if (engine::RecordJson::Overwrite(*text, record)) return record;
        KeepAside(key, "is not the stored record");
        return std::nullopt;
    }
    // Reads the stored record over `record`; false when nothing (readable) is stored. A record that
    // reads only in part keeps the members that did read (the others keep their value) and its
    // stored text is set aside.
    template <engine::Record T>
    static bool OverwriteEncryptedObject(std::string_view key, T& record) {
        auto text = LoadEncryptedText(key);
        if (!text) return false;
        if (!engine::RecordJson::Overwrite(*text, record)) KeepAside(key, "did not fully read");
        return true;
    }
    // Stored as "1" / "0".
    static void SaveEncryptedBool(std::string_view key, bool value);
    // True exactly when the stored text is "1"; `fallback` when nothing (readable) is stored.
    static bool LoadEncryptedBool(std::string_view key, bool fallback);
    static void DeleteEncryptedKey(std::string_view key);

    // Starts deriving the keys of the encrypted preferences and of the default ObjectStorage on
    // worker threads, first thing at start-up, so the first reads find them ready.
    static void PrepareCiphers();

private:
    static const Enc& Cipher();
    static void SaveEncryptedText(std::string_view key, std::string_view text);
    static std::optional<std::string> LoadEncryptedText(std::string_view key);
    static void KeepAside(std::string_view key, std::string_view reason);
};
