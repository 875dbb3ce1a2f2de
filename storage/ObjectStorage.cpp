/*
 * Keeps one text per key as a file in a single directory, encrypted unless EncryptData is off. The
 * keyed operations get their path from FilePath, which refuses unsuitable names, creates the
 * directory and remembers the result. LoadText sorts out what is on disk, and when a file cannot
 * be read it records the key in heldKeys. SaveText and Remove look there before touching the file,
 * so one failed load governs what the later calls for that key may do.
 */
#include "storage/ObjectStorage.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/SavingSwitch.h"
#include "storage/CipherSettings.h"
#include "storage/PersistentDataPath.h"

namespace {
// Keys come from the game's own constants, but a key that could leave the directory is refused.
bool IsPlainFileName(std::string_view key) {
    // The explicit length 3 keeps the NUL in the set; without it the view would end before that
    // character. Only the exact names "." and ".." are refused, so "a..b" passes.
    return !key.empty() && key != "." && key != ".." && key.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}
}  // namespace

// The parameter has been moved from by the time enc is built, hence this->directoryName. This
// relies on directoryName being declared before enc in the class.
ObjectStorage::ObjectStorage(std::string directoryName, std::shared_ptr<const DataPath> dataPath)
    : directoryName(std::move(directoryName)),
      dataPath(dataPath ? std::move(dataPath) : std::make_shared<PersistentDataPath>()),
      enc(CipherSettings::kObjectStoragePassPhrase, this->directoryName) {}

std::shared_ptr<ObjectStorage>& ObjectStorage::DefaultSlot() {
    static std::shared_ptr<ObjectStorage> storage;
    return storage;
}

const std::shared_ptr<ObjectStorage>& ObjectStorage::Default() {
    auto& slot = DefaultSlot();
    if (!slot) slot = std::make_shared<ObjectStorage>(std::string(CipherSettings::kDefaultStorageDirectory));
    return slot;
}

// The returned pointer refers into filePaths and stays valid while further keys are added, because
// std::map does not move its nodes.
const std::filesystem::path* ObjectStorage::FilePath(std::string_view key) {
    if (!IsPlainFileName(key)) {
        engine::Log::Error("ObjectStorage: refused key \"" + std::string(key) + "\"");
        return nullptr;
    }
    if (!directoryChecked) {
        engine::FileWriteResult made = engine::AtomicFile::CreateDirectories(DirectoryPath());
        if (!made.ok()) engine::Log::Error("ObjectStorage: " + made.error);
        // Set only on success, so after a failure the next call tries to create the directory
        // again.
        directoryChecked = made.ok();
    }
    // Kept per key: every save of a store or record comes here, several in a won match's frame.
    auto known = filePaths.find(key);
    if (known == filePaths.end()) known = filePaths.emplace(std::string(key), DirectoryPath() / std::string(key)).first;
    return &known->second;
}

bool ObjectStorage::SaveText(std::string_view key, std::string_view json) {
    auto path = FilePath(key);
    if (!path) return false;
    // A held key is turned away before any write. The stored flag goes from false to true at the
    // first refusal, which is the one that gets logged.
    if (auto held = heldKeys.find(key); held != heldKeys.end()) {
        // Said once: a store with AutoSave comes here on every change.
        if (!std::exchange(held->second, true)) {
            const std::string error = "ObjectStorage: not saving " + path->string() +
                                      ": it could not be read at start and is kept as it is";
            engine::Log::Error(error);
            engine::SavingSwitch::NoteFailure(error);
        }
        return false;
    }
    // LoadText consults the same switch, so a file must be read with the setting it was written
    // with.
    auto result = engine::AtomicFile::Write(*path, EncryptData ? enc.EncryptString(json) : json);
    if (!result.ok()) {
        engine::Log::Error("ObjectStorage: " + result.error);
        engine::SavingSwitch::NoteFailure(result.error);
    }
    return result.ok();
}

// None has three causes with different consequences: a missing file leaves the key free to be
// saved, an unreadable one holds it, and one that fails decryption is moved aside so that a later
// save can start a new file.
std::optional<std::string> ObjectStorage::LoadText(std::string_view key) {
    auto path = FilePath(key);
    if (!path) return std::nullopt;
    engine::FileReadResult read = engine::AtomicFile::Load(*path, engine::AtomicFile::Links::Refuse);
    if (read.status == engine::FileReadResult::Status::Missing) return std::nullopt;
    if (read.status == engine::FileReadResult::Status::Unreadable) {
        // Present but unreadable (permissions, an I/O error, a directory): nothing says it is
        // damaged, so it stays where it is and this run never writes over it.
        heldKeys.emplace(key, false);
        engine::Log::Error("ObjectStorage: " + read.error + "; starting without it, and it is not saved this run");
        return std::nullopt;
    }
    // The explicit move is needed because a member of a local object is not moved from
    // automatically on return.
    if (!EncryptData) return std::move(read.text);
    auto plain = enc.DecryptString(read.text);
    if (!plain) KeepAside(key, "cannot be decrypted");
    return plain;
}

bool ObjectStorage::Exists(std::string_view key) {
    auto path = FilePath(key);
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // present.
    return path && std::filesystem::exists(std::filesystem::symlink_status(*path, ec));
}

// True only when something was actually deleted; a refused key, a held key, a refusal by
// SavingSwitch and an absent file all give false.
bool ObjectStorage::Remove(std::string_view key) {
    auto path = FilePath(key);
    if (path && heldKeys.contains(key)) {
        engine::Log::Error("ObjectStorage: not removing " + path->string() + ": it could not be read at start");
        return false;
    }
    if (path && engine::SavingSwitch::Refuses(*path)) return false;
    std::error_code ec;
    return path && std::filesystem::remove(*path, ec);
}

bool ObjectStorage::RemoveAll() {
    std::filesystem::path dir = DirectoryPath();
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return false;
    if (auto refused = engine::SavingSwitch::Refuses(dir)) {
        engine::Log::Error("ObjectStorage: not removing " + dir.string() + ": " + *refused);
        return false;
    }
    engine::Log::Info("Remove all object in " + dir.string());
    // The held files go with the directory, and a hold left behind would block saving under its
    // key.
    heldKeys.clear();
    std::filesystem::remove_all(dir, ec);
    // FilePath skips creation once directoryChecked is set, so the directory has to be put back
    // here for later saves.
    engine::FileWriteResult made = engine::AtomicFile::CreateDirectories(dir);
    if (!made.ok()) engine::Log::Error("ObjectStorage: cannot recreate: " + made.error);
    return true;
}

void ObjectStorage::KeepAside(std::string_view key, std::string_view reason) {
    auto path = FilePath(key);
    if (!path) return;
    auto aside = engine::AtomicFile::KeepAside(*path);
    // What could not be moved aside is never written over either.
    if (!aside) heldKeys.emplace(key, false);
    engine::Log::Warning("ObjectStorage: " + path->string() + " " + std::string(reason) + "; " +
                         (aside ? "kept as " + aside->filename().string() : "could not be moved aside"));
}
