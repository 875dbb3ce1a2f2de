/*
 * Keeps one in-memory map of preferences and moves it between memory and disk. Lookups and changes
 * reach the map through Current(), which loads it anew when the data directory has changed. A
 * change sets a dirty flag, and Write encodes and replaces the file only while that flag is set.
 * Save() writes at once or, inside a batch, leaves a mark that the last batch to end acts on. This
 * state is global and has no lock, so the calls must stay on one thread.
 */
#include "engine/prefs/Prefs.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PrefsFile.h"
#include "engine/prefs/SavingSwitch.h"

namespace engine {

namespace {

struct Store {
    std::filesystem::path file;
    PrefsValues values;
    bool dirty = false;
    // Why the file on disk must not be replaced this run (it exists but could not be read); empty
    // when saving is allowed.
    std::string held;
};

// Number of live SaveBatch objects. They may nest, and the write waits until the count is back at
// 0.
int openBatches = 0;
bool batchedSave = false;  // a Save() came during a batch

// A clean store counts as success without touching the disk. After a failure dirty stays set, so
// the next save tries again, and the error goes to SavingSwitch for the player's notice.
FileWriteResult Write(Store& store) {
    if (!store.dirty) return {};
    auto fail = [](FileWriteResult failed) {
        SavingSwitch::NoteFailure(failed.error);
        return failed;
    };
    if (!store.held.empty()) return fail({"preferences not saved: " + store.held});
    if (FileWriteResult made = AtomicFile::CreateDirectories(store.file.parent_path()); !made.ok()) {
        Log::Error("Preferences not saved: " + made.error);
        return fail(made);
    }
    FileWriteResult result = AtomicFile::Write(store.file, EncodePrefs(store.values));
    if (!result.ok()) {
        Log::Error("Preferences not saved: " + result.error);
        return fail(result);
    }
    store.dirty = false;
    return result;
}

void Load(Store& store) {
    store.values.clear();
    store.dirty = false;
    store.held.clear();
    FileReadResult read = AtomicFile::Load(store.file, AtomicFile::Links::Refuse);
    if (read.status == FileReadResult::Status::Missing) return;
    if (read.status == FileReadResult::Status::Unreadable) {
        // Replacing it would lose whatever it holds: leave it, run on defaults and keep changes in
        // memory only.
        store.held = read.error;
        Log::Error("Preferences: " + read.error + "; starting from defaults, and changes are not saved this run");
        return;
    }
    DecodedPrefs decoded = DecodePrefs(read.text);
    if (!decoded.isObject) {
        auto aside = AtomicFile::KeepAside(store.file);
        Log::Warning("Preferences file " + store.file.string() + " is not a JSON object; starting empty" +
                     (aside ? ", kept as " + aside->string() : ""));
        // The old file is still in place, so a later save would overwrite it; holding the store
        // prevents that.
        if (!aside) store.held = "the unreadable file could not be moved aside";
        return;
    }
    store.values = std::move(decoded.values);
    if (decoded.rejected.empty()) return;
    std::string names;
    for (const std::string& name : decoded.rejected) names += (names.empty() ? "" : ", ") + name;
    auto copy = AtomicFile::KeepCopyAside(store.file, read.text);
    Log::Warning("Preferences file " + store.file.string() + ": dropped the entries that are neither text nor an integer (" +
                 names + ")" + (copy ? "; the whole file is kept as " + copy->string() : ""));
    if (!copy) store.held = "its unreadable entries could not be copied aside";
}

Store& Current() {
    static Store store;
    std::filesystem::path file = DataDirectory::Get() / "prefs.json";
    if (store.file != file) {
        // This must run before store.file changes, because Write sends the values to store.file.
        // The first call of the run finds the path empty and has nothing to flush.
        if (!store.file.empty()) Write(store);
        store.file = std::move(file);
        Load(store);
    }
    return store;
}

template <class T>
T Read(std::string_view key, T fallback) {
    Store& store = Current();
    auto it = store.values.find(key);
    if (it == store.values.end()) return fallback;
    // get_if gives null when the entry holds the other type, so a mismatch falls back just as an
    // absent key does.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

void Put(std::string_view key, PrefsValue value) {
    Store& store = Current();
    // Variants compare by type and then by value: setting 1 over 1 leaves the store clean, while
    // setting the text "1" over the integer 1 is a change.
    if (auto it = store.values.find(key); it != store.values.end() && it->second == value) return;
    store.values.insert_or_assign(std::string(key), std::move(value));
    store.dirty = true;
}

}  // namespace

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    return Read<std::string>(key, std::string(fallback));
}
int Prefs::GetInt(std::string_view key, int fallback) { return Read<int>(key, fallback); }
void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
bool Prefs::HasKey(std::string_view key) { return Current().values.contains(key); }

void Prefs::CopyValue(std::string_view from, std::string_view to) {
    Store& store = Current();
    if (auto it = store.values.find(from); it != store.values.end()) Put(to, PrefsValue(it->second));
}

void Prefs::DeleteKey(std::string_view key) {
    Store& store = Current();
    if (auto it = store.values.find(key); it != store.values.end()) {
        store.values.erase(it);
        store.dirty = true;
    }
}

void Prefs::DeleteAll() {
    Store& store = Current();
    // Clearing a store that is already empty is no change, but an earlier unsaved change must stay
    // pending.
    store.dirty = store.dirty || !store.values.empty();
    store.values.clear();
}

FileWriteResult Prefs::Save() {
    if (openBatches > 0) {
        batchedSave = true;
        return {};
    }
    return Write(Current());
}

Prefs::SaveBatch::SaveBatch() { ++openBatches; }

Prefs::SaveBatch::~SaveBatch() {
    // While an outer batch lives, the first test ends the check and the mark survives. The last
    // batch reads and resets it in one step, so the next batch starts without it.
    if (--openBatches > 0 || !std::exchange(batchedSave, false)) return;
    Write(Current());
}

}  // namespace engine
