// Encrypted files of records: the file for key K is <data path>/<directory name>/K and holds the
// record JSON of one object, encrypted (pass phrase from CipherSettings, salt = directory name) and
// written atomically. A file that cannot be decrypted or read as the record is moved aside
// ("K.corrupt-<time>") and reads as missing; one that is there but cannot be read at all (a
// permission, an I/O error, a directory in its place) is left as it is and never written over in
// this run. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <map>
#include <string>
#include <string_view>

#include "engine/json/RecordJson.h"
#include "storage/DataPath.h"
#include "storage/Enc.h"

class ObjectStorage {
public:
    // A null dataPath means PersistentDataPath.
    explicit ObjectStorage(std::string directoryName, std::shared_ptr<const DataPath> dataPath = nullptr);

    // The storage with CipherSettings::kDefaultStorageDirectory over the persistent data path,
    // created on first use.
    static const std::shared_ptr<ObjectStorage>& Default();

    // Writes the object's record JSON; false (and an error logged) when the file system refuses.
    template <engine::Record T>
    bool Save(std::string_view key, const T& object) {
        return SaveText(key, engine::RecordJson::Write(object));
    }
    // Writes JSON text made elsewhere, as Save would write it.
    bool SaveText(std::string_view key, std::string_view json);
    // Reads the key's file over the object; false when there is no readable file.
    template <engine::Record T>
    bool Overwrite(std::string_view key, T& object) {
        auto text = LoadText(key);
        if (!text) return false;
        if (engine::RecordJson::Overwrite(*text, object)) return true;
        KeepAside(key, "not the stored record");
        return false;
    }
    // Whether anything is at the key's path (a file, or something in its way).
    bool Exists(std::string_view key);
    bool Remove(std::string_view key);
    // Deletes the directory with everything in it and creates it again empty; false when the
    // directory did not exist (then nothing is created).
    bool RemoveAll();
    // Moves the key's file aside so it is kept but no longer read, and logs why.
    void KeepAside(std::string_view key, std::string_view reason);

    std::filesystem::path DirectoryPath() const { return dataPath->Path() / directoryName; }

    bool EncryptData = true;

private:
    friend void ResetStorageState();

    // The key's file path (creating the directory on first need); none for a key that is not a
    // plain file name.
    const std::filesystem::path* FilePath(std::string_view key);
    // The decrypted text, or none when the file is missing or unreadable (then it is set aside).
    std::optional<std::string> LoadText(std::string_view key);

    static std::shared_ptr<ObjectStorage>& DefaultSlot();

    std::string directoryName;
    std::shared_ptr<const DataPath> dataPath;
    Enc enc;
    bool directoryChecked = false;
    // The file path of each key used so far; the data path is read once per key.
    std::map<std::string, std::filesystem::path, std::less<>> filePaths;
    // Keys whose file exists but could not be read (saving them would replace what is unknown),
    // each with whether the refusal to save was logged yet.
    std::map<std::string, bool, std::less<>> heldKeys;
};
