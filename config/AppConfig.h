// The built-in application configuration (resource Configs/AppConfig): per-language entries with
// the remote configuration's address template, and a few application settings. Read once per
// process on first use; the language code comes from the system language unless the app set one.
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LocalizedConfig {
    std::string lang;  // cn, ja, ko, es, pt, ru or en
    // Address template of the remote document: {0} = application version, {1} = Unix time in ms.
    std::string configURL;
    std::string logo;  // title logo image under Lang/logo/
    std::string iosLangName;
    std::string applicationName;
    std::string talkingDataKey;

    template <class V>
    void Fields(V& v) {
        v("lang", lang)("configURL", configURL)("logo", logo)("iosLangName", iosLangName)(
            "applicationName", applicationName)("talkingDataKey", talkingDataKey);
    }
};

struct AppConfig {
    std::string applicationID;
    std::string applicationName;
    std::string version;
    std::string buildNumber;
    std::vector<std::string> ads;
    std::string target;
    bool showAdWhenAvailable = false;  // reward offers only while a reward video is ready
    std::vector<LocalizedConfig> localizedConfigs;
    std::string admobAppID;
    std::string facebookID;
    std::string appFlyersKey;  // attribution analytics key; empty = not used
    std::string appleAppID;
    std::string logo;
    std::string icon = "ICON";

    template <class V>
    void Fields(V& v) {
        v("applicationID", applicationID)("applicationName", applicationName)("version", version)(
            "buildNumber", buildNumber)("ads", ads)("target", target)("showAdWhenAvailable", showAdWhenAvailable)(
            "localizedConfigs", localizedConfigs)("admobAppID", admobAppID)("facebookID", facebookID)(
            "appFlyersKey", appFlyersKey)("appleAppID", appleAppID)("logo", logo)("icon", icon);
    }

    // The process's configuration, read from the resource on first use. A missing or unreadable
    // resource is logged as an error and gives the defaults (no language entries).
    static const AppConfig& Instance();
    // Reads a configuration text; none when it is not a JSON object.
    static std::optional<AppConfig> Parse(std::string_view text);

    // The entry of the current language, else the first entry, else an empty one.
    const LocalizedConfig& GetLocalizedConfig() const;

    // The current language code (cn, ja, ko, es, pt, ru or en), fixed on first use: the code set
    // with SetLanguage, else the system language.
    static const std::string& lang();
    // Fixes the language before first use (the --lang option). Takes a code or a locale name
    // ("ja", "pt_BR.UTF-8", "zh-Hant"); false, and nothing changed, for one it does not know.
    static bool SetLanguage(std::string_view codeOrLocale);
    // The language code of a locale name or code, or none for a language the game has no code for.
    static std::optional<std::string> LanguageOf(std::string_view locale);
    // The system language: the first non-empty of LC_ALL, LC_MESSAGES and LANG (the order POSIX
    // gives for the messages category), mapped with LanguageOf; en when unset, C, POSIX or unknown.
    static std::string SystemLanguage();
};
