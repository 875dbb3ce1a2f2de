/*
 * Loads one language's translation table and contestant names from JSON resources when a Lang is
 * constructed, then answers lookups from memory. Both go through LoadRecord, which turns a missing
 * or unreadable resource into none, so construction carries on with whatever did load.
 */
#include "config/Lang.h"

#include <optional>

#include "config/AppConfig.h"
#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/resources/Resources.h"

namespace {

struct LocalizationItem {
    std::string key;
    std::string value;

    template <class V>
    void Fields(V& v) {
        v("key", key)("value", value);
    }
};

struct LocalizationData {
    std::vector<LocalizationItem> items;

    template <class V>
    void Fields(V& v) {
        v("items", items);
    }
};

// The record at `path`, or none (logged) when the resource is missing or unreadable.
template <class T>
std::optional<T> LoadRecord(const std::string& path) {
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) return std::nullopt;
    T record;
    if (engine::RecordJson::Overwrite(*text, record)) return record;
    engine::Log::Error("unreadable resource " + path);
    return std::nullopt;
}

}  // namespace

Lang& Lang::Instance() {
    // The language is read once, at the first call; a later change of AppConfig::lang() does not
    // reach this instance.
    static Lang instance(AppConfig::lang());
    return instance;
}

Lang::Lang(std::string code) : code_(std::move(code)) {
    if (auto table = LoadRecord<LocalizationData>("Lang/" + code_)) {
        // The key is copied, not moved, because the warning still needs it when the insertion is
        // refused.
        for (LocalizationItem& item : table->items) {
            // A repeated key keeps its first translation, as the table's order would have it.
            if (!texts_.try_emplace(item.key, std::move(item.value)).second)
                engine::Log::Warning("Lang/" + code_ + ": repeated key ignored: " + item.key);
        }
    } else {
        engine::Log::Warning("no translation table Lang/" + code_ + "; texts stay as written");
    }
    std::optional<::LangNames> names = LoadRecord<::LangNames>("Lang/name/" + code_);
    if (!names) names = LoadRecord<::LangNames>("Lang/name/en");
    // If the English list fails too, names_ stays empty.
    if (names) names_ = std::move(*names);
}

std::string Lang::translate(const std::string& key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? key : it->second;
}
