#include "storage/KeyValueStore.h"

#include "engine/prefs/AtomicFile.h"
#include "storage/KeyValueStoreRepository.h"
#include "storage/StorageLogLevel.h"

KeyValueStore::KeyValueStore(std::string key, std::shared_ptr<ObjectStorage> storage)
    : key(std::move(key)), storage(std::move(storage)) {}

std::shared_ptr<IKeyValueStoreRepository>& KeyValueStore::RepositorySlot() {
    static std::shared_ptr<IKeyValueStoreRepository> repository;
    return repository;
}

IKeyValueStoreRepository& KeyValueStore::Repo() {
    auto& slot = RepositorySlot();
    if (!slot) slot = std::make_shared<KeyValueStoreRepository>(ObjectStorage::Default());
    return *slot;
}

void KeyValueStore::SetRepository(std::shared_ptr<IKeyValueStoreRepository> repository) {
    RepositorySlot() = std::move(repository);
}

KeyValueStore& KeyValueStore::Get(std::string_view name) { return Repo().Get(name); }

const std::string* KeyValueStore::Find(std::string_view k) const {
    auto it = keyValues.find(k);
    return it == keyValues.end() ? nullptr : &it->second;
}

int KeyValueStore::GetInt(std::string_view k, int fallback) {
    const std::string* text = Find(k);
    if (!text) return fallback;
    auto parsed = ValueText::ParseInteger(*text);
    if (parsed && std::in_range<int>(*parsed)) return static_cast<int>(*parsed);
    ReportUnparsable(k, "int");
    return fallback;
}

float KeyValueStore::GetFloat(std::string_view k, float fallback) {
    const std::string* text = Find(k);
    if (!text) return fallback;
    if (auto parsed = ValueText::ParseFloat(*text)) return *parsed;
    ReportUnparsable(k, "float");
    return fallback;
}

bool KeyValueStore::GetBool(std::string_view k, bool fallback) {
    const std::string* text = Find(k);
    if (!text) return fallback;
    if (auto parsed = ValueText::ParseBool(*text)) return *parsed;
    ReportUnparsable(k, "bool");
    return fallback;
}

void KeyValueStore::ReportUnparsable(std::string_view k, std::string_view type) {
    KeepAside(k, "is not a " + std::string(type));
}

void KeyValueStore::KeepAside(std::string_view k, std::string_view reason) {
    const std::string* text = Find(k);
    if (!text) return;
    const std::string prefix = std::string(k) + ".corrupt-";
    for (auto it = keyValues.lower_bound(prefix); it != keyValues.end() && it->first.starts_with(prefix); ++it) {
        if (it->second != *text) continue;
        engine::Log::Warning("KVS:" + key + " value of " + std::string(k) + " " + std::string(reason) +
                             "; already kept as " + it->first);
        return;
    }
    std::string asideKey = std::string(k) + engine::AtomicFile::AsideSuffix();
    for (int n = 1; keyValues.contains(asideKey); ++n) asideKey = std::string(k) + engine::AtomicFile::AsideSuffix() + "-" + std::to_string(n);
    keyValues.insert_or_assign(asideKey, *text);
    isDirty = true;
    Save();
    engine::Log::Warning("KVS:" + key + " value of " + std::string(k) + " " + std::string(reason) + "; kept as " +
                         asideKey);
}

void KeyValueStore::SetText(std::string_view k, std::string text) {
    // The value it already holds is no change, and writes nothing (a setting echoed back at start).
    if (const std::string* held = Find(k); held && *held == text) return;
    keyValues.insert_or_assign(std::string(k), std::move(text));
    isDirty = true;
    if (AutoSave) Save();
}

bool KeyValueStore::Remove(std::string_view k) {
    auto it = keyValues.find(k);
    // Removing an absent key neither dirties the store nor writes.
    if (it == keyValues.end()) return false;
    keyValues.erase(it);
    isDirty = true;
    if (AutoSave) Save();
    return true;
}

void KeyValueStore::Save() {
    if (!isDirty) return;
    // {"keys":[...],"values":[...]} straight from the map, as the two lists would be written.
    saveText.Clear();
    saveText.AppendRaw("{\"keys\":");
    saveText.AppendStringArray(keyValues.begin(), keyValues.end(), [](const auto& kv) -> std::string_view { return kv.first; });
    saveText.AppendRaw(",\"values\":");
    saveText.AppendStringArray(keyValues.begin(), keyValues.end(), [](const auto& kv) -> std::string_view { return kv.second; });
    saveText.AppendRaw("}");
    // A failed write leaves the store dirty, so the next change or Save() writes it again.
    if (storage->SaveText(key, saveText.Text())) isDirty = false;
}

void KeyValueStore::Load() {
    if (isDirty) engine::Log::Info("KVS:" + key + " is marked dirty");
    keys.clear();
    values.clear();
    if (!storage->Exists(key)) {
        StorageLogLevel::Verbose("Key:" + key + " not found");
    } else if (storage->Overwrite(key, *this)) {
        // The map is replaced only when the lists pair up: with two keys but one value the file is
        // set aside and the map stays as it was.
        if (keys.size() == values.size()) {
            keyValues.clear();
            // For a key listed twice the later value wins.
            for (std::size_t i = 0; i < keys.size(); ++i) keyValues.insert_or_assign(keys[i], values[i]);
        } else {
            storage->KeepAside(key, "has " + std::to_string(keys.size()) + " keys but " +
                                        std::to_string(values.size()) + " values");
        }
    }
    keys.clear();
    values.clear();
    isDirty = false;
}

void KeyValueStore::RemoveAll() {
    engine::Log::Info("Remove all keys of KVS:" + key);
    keyValues.clear();
    // The file goes at once, whatever AutoSave says.
    storage->Remove(key);
    isDirty = false;
}

void KeyValueStore::SetMultiKeysScope(const std::function<void()>& action) {
    if (!AutoSave) {
        action();
        Save();
        return;
    }
    // Switched off so that ten Set calls inside the action cause one write, not ten. A nested
    // scope takes the branch above and saves at its own end.
    AutoSave = false;
    action();
    Save();
    AutoSave = true;
}
