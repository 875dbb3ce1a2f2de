/*
 * Checks the lookup of translations by Chinese key, and the choice of a language code from locale
 * text or from the environment. A key with no translation comes back unchanged, which is also how
 * Chinese and languages without a table behave. The environment tests change variables of the
 * whole process, so their fixture clears them first and puts the old values back afterwards.
 */
#include "config/Lang.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "config/AppConfig.h"
#include "engine/core/Log.h"

namespace {

TEST(Lang, TranslatesKnownKeysAndKeepsOthers) {
    Lang en("en");
    EXPECT_EQ(en.translate("青铜1级"), "Bronze 1");
    EXPECT_EQ(en.translate("没有这个词"), "没有这个词");
    EXPECT_GE(en.LangNames().names.size(), 50u);
}

TEST(Lang, ChineseAndUnknownLanguagesShowTheKeys) {
    // Must exist before the languages are built, so that the message about the missing table is
    // caught.
    engine::LogCapture log;
    for (const char* code : {"cn", "xx"}) {
        Lang lang(code);
        EXPECT_EQ(lang.translate("青铜1级"), "青铜1级") << code;
    }
    EXPECT_TRUE(log.Contains("no translation table Lang/xx"));
    // A language without a name list borrows the English one.
    EXPECT_EQ(Lang("xx").LangNames().names, Lang("en").LangNames().names);
    EXPECT_FALSE(Lang("ja").LangNames().names.empty());
}

struct Locale {
    const char* text;
    const char* code;  // nullptr: no code for it
};

class LanguageOf : public testing::TestWithParam<Locale> {};

TEST_P(LanguageOf, Maps) {
    std::optional<std::string> code = AppConfig::LanguageOf(GetParam().text);
    if (GetParam().code)
        EXPECT_EQ(code, GetParam().code) << GetParam().text;
    else
        EXPECT_FALSE(code) << GetParam().text;
}

// Region, encoding and letter case do not matter, and both "_" and "-" end the language part.
// Traditional Chinese locales share "cn". The language part has to match whole: "zhx" begins with
// "zh" but gets no code.
INSTANTIATE_TEST_SUITE_P(Table, LanguageOf,
                         testing::Values(Locale{"zh_CN.UTF-8", "cn"}, Locale{"zh_TW", "cn"}, Locale{"zh-Hant", "cn"},
                                         Locale{"cn", "cn"}, Locale{"ja_JP.UTF-8", "ja"}, Locale{"ko_KR", "ko"},
                                         Locale{"es_MX.UTF-8", "es"}, Locale{"pt_BR", "pt"}, Locale{"PT", "pt"},
                                         Locale{"ru_RU.KOI8-R", "ru"}, Locale{"en_GB.UTF-8", "en"},
                                         Locale{"de_DE.UTF-8", nullptr}, Locale{"C", nullptr}, Locale{"", nullptr},
                                         Locale{"zhx", nullptr}));

class SystemLanguage : public testing::Test {
protected:
    void SetUp() override {
        // The values are copied into strings because a pointer from getenv may become invalid once
        // the environment changes, as it does in the next loop.
        for (const char* name : kNames)
            if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
        for (const char* name : kNames) unsetenv(name);
    }
    void TearDown() override {
        // Clears first, so a variable that a test set but that was absent before does not leak
        // into later tests.
        for (const char* name : kNames) unsetenv(name);
        for (auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(SystemLanguage, PrecedenceIsLcAllThenLcMessagesThenLang) {
    EXPECT_EQ(AppConfig::SystemLanguage(), "en");
    // The variables are set from lowest to highest precedence and the earlier ones stay set, so
    // each changed answer proves that the new variable outranks those below it.
    setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(AppConfig::SystemLanguage(), "ru");
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(AppConfig::SystemLanguage(), "ja");
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(AppConfig::SystemLanguage(), "cn");
    // An empty value does not count; an unknown language is English.
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(AppConfig::SystemLanguage(), "ja");
    // LANG still holds the Russian locale here. The answer is English, so an unknown language in
    // the deciding variable ends the search instead of passing it on to LANG.
    setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
    EXPECT_EQ(AppConfig::SystemLanguage(), "en");
}

}  // namespace
