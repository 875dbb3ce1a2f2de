#include "engine/prefs/Prefs.h"

#include <map>
#include <variant>

#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/prefs/DataDirectory.h"

namespace engine {

namespace {

using Value = std::variant<std::string, int>;

struct Store {
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
};

std::optional<std::map<std::string, Value, std::less<>>> Decode(std::string_view text) {
    auto parsed = RecordJson::Parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, value] : parsed->items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
            continue;
        }
        int number = 0;
        if (!RecordJson::ReadInto(value, number)) return std::nullopt;
        values[key] = number;
    }
    return values;
}

FileWriteResult Write(Store& store) {
    if (!store.dirty) return {};
    std::error_code ec;
    std::filesystem::create_directories(store.file.parent_path(), ec);
    Json out = Json::object();
    for (const auto& entry : store.values) std::visit([&](const auto& v) { out[entry.first] = v; }, entry.second);
    FileWriteResult result = AtomicFile::Write(store.file, RecordJson::Dump(out));
    if (result.ok())
        store.dirty = false;
    else
        Log::Error("Preferences not saved: " + result.error);
    return result;
}

void Load(Store& store) {
    store.values.clear();
    store.dirty = false;
    auto text = AtomicFile::Read(store.file);
    if (!text) return;
    if (auto values = Decode(*text)) {
        store.values = *std::move(values);
        return;
    }
    auto aside = AtomicFile::KeepAside(store.file);
    Log::Warning("Preferences file " + store.file.string() + " is unreadable; starting empty" +
                 (aside ? ", kept as " + aside->string() : ""));
}

Store& Current() {
    static Store store;
    std::filesystem::path file = DataDirectory::Get() / "prefs.json";
    if (store.file != file) {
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
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

void Put(std::string_view key, Value value) {
    Store& store = Current();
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

void Prefs::DeleteKey(std::string_view key) {
    Store& store = Current();
    if (auto it = store.values.find(key); it != store.values.end()) {
        store.values.erase(it);
        store.dirty = true;
    }
}

void Prefs::DeleteAll() {
    Store& store = Current();
    store.dirty = store.dirty || !store.values.empty();
    store.values.clear();
}

FileWriteResult Prefs::Save() { return Write(Current()); }

}  // namespace engine
