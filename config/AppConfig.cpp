/*
 * Parses the configuration resource once into a function-local static and picks the language that
 * selects its localized entry. The language sits in one optional shared by lang() and
 * SetLanguage(): whichever fills it first fixes it for the process, so a forced language has to be
 * set before anything calls lang().
 */
#include "config/AppConfig.h"

#include <cctype>
#include <cstdlib>

#include "config/Lang.h"
#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/resources/Resources.h"

namespace {

constexpr const char* kResourcePath = "Configs/AppConfig";

std::optional<std::string>& ChosenLanguage() {
    static std::optional<std::string> chosen;
    return chosen;
}

}  // namespace

const AppConfig& AppConfig::Instance() {
    static const AppConfig instance = [] {
        std::optional<std::string> text = engine::Resources::LoadText(kResourcePath);
        std::optional<AppConfig> parsed = text ? Parse(*text) : std::nullopt;
        if (!parsed) {
            engine::Log::Error(std::string(text ? "unreadable resource " : "missing resource ") + kResourcePath +
                               "; using defaults without language entries");
            return AppConfig{};
        }
        return *parsed;
    }();
    return instance;
}

std::optional<AppConfig> AppConfig::Parse(std::string_view text) {
    AppConfig config;
    if (!engine::RecordJson::Overwrite(text, config)) return std::nullopt;
    return config;
}

const LocalizedConfig& AppConfig::GetLocalizedConfig() const {
    // Static because a reference is returned: the empty entry must outlive the call when the
    // configuration lists no languages.
    static const LocalizedConfig none;
    for (const LocalizedConfig& c : localizedConfigs)
        if (c.lang == lang()) return c;
    return localizedConfigs.empty() ? none : localizedConfigs.front();
}

const std::string& AppConfig::lang() {
    std::optional<std::string>& chosen = ChosenLanguage();
    if (!chosen) chosen = SystemLanguage();
    return *chosen;
}

bool AppConfig::SetLanguage(std::string_view codeOrLocale) {
    std::optional<std::string> code = LanguageOf(codeOrLocale);
    if (!code) return false;
    std::optional<std::string>& chosen = ChosenLanguage();
    // Asking again for the code already chosen gets past this test and returns true; only a
    // different code is refused.
    if (chosen && *chosen != *code) {
        // Translation tables were already loaded for the first language; switching now would mix them.
        engine::Log::Warning("language already fixed as " + *chosen + "; ignoring " + *code);
        return false;
    }
    chosen = *code;
    return true;
}

std::optional<std::string> AppConfig::LanguageOf(std::string_view locale) {
    std::string language;
    // Only the leading letters count, lowercased: "pt_BR.UTF-8" stops at the underscore and leaves
    // "pt".
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // zh covers Chinese, Simplified and Traditional alike (zh_CN, zh_TW, zh-Hant).
    if (language == "zh" || language == "cn") return "cn";
    for (const char* code : kTranslatedLanguages)
        if (language == code) return language;
    return std::nullopt;
}

std::string AppConfig::SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides even when its language is unknown: with LC_ALL=C
        // and LANG=ja_JP the result is en, because LANG is not consulted.
        if (value && *value) return LanguageOf(value).value_or("en");
    }
    return "en";
}
