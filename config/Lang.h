// Translation of the game's texts, keyed by the Chinese source text, and the per-language names of
// computer-controlled contestants. Tables are read once from Lang/<code> and Lang/name/<code>
// (falling back to Lang/name/en). Translate first, fill placeholders afterwards. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct LangNames {
    std::vector<std::string> names;

    template <class V>
    void Fields(V& v) {
        v("names", names);
    }
};

// The languages with a translation table; Chinese, the source language, shows the keys.
inline constexpr const char* kTranslatedLanguages[] = {"ja", "ko", "es", "pt", "ru", "en"};

class Lang {
public:
    // The process's instance for AppConfig::lang(), created on first use.
    static Lang& Instance();

    // Loads the tables of `code`. A missing table leaves every text untranslated; a missing name
    // list falls back to the English one. Neither stops the game.
    explicit Lang(std::string code);

    // The translation of `key`, or `key` itself when the table has none.
    std::string translate(const std::string& key) const;
    bool Has(const std::string& key) const { return texts_.contains(key); }
    const ::LangNames& LangNames() const { return names_; }
    const std::string& code() const { return code_; }

private:
    std::string code_;
    std::unordered_map<std::string, std::string> texts_;
    ::LangNames names_;
};
