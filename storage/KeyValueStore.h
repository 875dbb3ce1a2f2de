// A named map from string keys to string values, kept as one ObjectStorage file holding the record
// JSON {"keys":[...],"values":[...]}. Stores come from the process-wide repository (Get), which
// loads each name once; afterwards the in-memory map is authoritative. With AutoSave every change
// rewrites the file; SetMultiKeysScope batches changes into one write. A file whose lists differ in
// length is set aside and the store starts empty. A value that does not read as the type asked for
// is reported and copied, before anything can replace it, to the key "<key>.corrupt-<time>" of the
// same store (once per distinct text), and the fallback is returned. Main thread only.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/json/JsonText.h"
#include "engine/json/RecordJson.h"
#include "storage/ObjectStorage.h"
#include "storage/ValueText.h"

class IKeyValueStoreRepository;

class KeyValueStore {
public:
    KeyValueStore(std::string key, std::shared_ptr<ObjectStorage> storage);

    // The named store from the repository; the same instance for every caller.
    static KeyValueStore& Get(std::string_view name);
    static IKeyValueStoreRepository& Repo();
    // Replaces the process-wide repository; a null one means "create the default on next use".
    static void SetRepository(std::shared_ptr<IKeyValueStoreRepository> repository);

    // int / long: decimal; float / double: shortest exact decimal with '.'; bool: True / False;
    // string: itself; anything else (a record, a colour): its record JSON.
    template <class T>
    void Set(std::string_view key, const T& value) {
        SetText(key, Format(value));
    }
    int GetInt(std::string_view key, int fallback);
    float GetFloat(std::string_view key, float fallback);
    bool GetBool(std::string_view key, bool fallback);
    // Strict typed read; an absent key gives T's zero value, and so (with an error logged) does text
    // that does not parse or a primitive type other than int, long, float, double and bool.
    template <class T>
    T Get(std::string_view key);
    // Copies the key's text to "<key>.corrupt-<time>" (unless an aside key already holds that text)
    // and saves, so that what replaces the value cannot make it vanish unnoticed; `reason` is logged.
    void KeepAside(std::string_view key, std::string_view reason);
    bool HasKey(std::string_view key) const { return keyValues.contains(key); }
    bool Remove(std::string_view key);
    // Writes the file if anything changed since the last write, load or remove-all.
    void Save();
    void Load();
    void RemoveAll();
    void SetMultiKeysScope(const std::function<void()>& action);

    const std::string& Name() const { return key; }
    bool IsDirty() const { return isDirty; }

    bool AutoSave = false;

    // The read form: the file's lists, read into just before the map is rebuilt from them. Saving
    // writes the same form from the map directly.
    template <class V>
    void Fields(V& v) {
        v("keys", keys)("values", values);
    }

private:
    template <class T>
    static std::string Format(const T& value);
    void SetText(std::string_view key, std::string text);
    const std::string* Find(std::string_view key) const;
    void ReportUnparsable(std::string_view key, std::string_view type);

    static std::shared_ptr<IKeyValueStoreRepository>& RepositorySlot();

    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::map<std::string, std::string, std::less<>> keyValues;
    bool isDirty = false;
    // The file's text, kept so that a save reuses its buffers.
    engine::JsonText saveText;
    std::string key;
    std::shared_ptr<ObjectStorage> storage;
};

namespace detail {
template <class T>
inline constexpr bool kStoreInteger = std::is_same_v<T, int> || std::is_same_v<T, long> || std::is_same_v<T, long long>;
template <class T>
inline constexpr bool kStoreReal = std::is_same_v<T, float> || std::is_same_v<T, double>;
}  // namespace detail

template <class T>
std::string KeyValueStore::Format(const T& value) {
    if constexpr (std::is_same_v<T, bool> || detail::kStoreReal<T>)
        return ValueText::Format(value);
    else if constexpr (detail::kStoreInteger<T>)
        return ValueText::Format(static_cast<std::int64_t>(value));
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(value));
    else {
        static_assert(!std::is_arithmetic_v<T>, "stores hold int, long, float, double and bool numbers");
        return engine::RecordJson::Write(value);
    }
}

template <class T>
T KeyValueStore::Get(std::string_view key) {
    const std::string* text = Find(key);
    if (!text) return T{};
    const std::string_view type = engine::TypeName<T>();
    if constexpr (std::is_same_v<T, std::string>) {
        return *text;
    } else if constexpr (std::is_arithmetic_v<T>) {
        std::optional<T> parsed;
        if constexpr (std::is_same_v<T, bool>) {
            parsed = ValueText::ParseBool(*text);
        } else if constexpr (detail::kStoreInteger<T>) {
            auto wide = ValueText::ParseInteger(*text);
            if (wide && std::in_range<T>(*wide)) parsed = static_cast<T>(*wide);
        } else if constexpr (std::is_same_v<T, float>) {
            parsed = ValueText::ParseFloat(*text);
        } else if constexpr (std::is_same_v<T, double>) {
            parsed = ValueText::ParseDouble(*text);
        } else {
            engine::Log::Error("Unsupported primitive type:" + std::string(type));
            return T{};
        }
        if (!parsed) ReportUnparsable(key, type);
        return parsed.value_or(T{});
    } else {
        T read{};
        auto json = engine::RecordJson::Parse(*text);
        if (!json || !engine::RecordJson::ReadInto(*json, read)) {
            ReportUnparsable(key, type);
            return T{};
        }
        return read;
    }
}
