/*
 * Checks time formatting, calendar days, JSON output and capitalisation. Times are local
 * milliseconds: the wall clock reading is already shifted to local time, so plain division by a
 * day's length finds the day. The day tests swap in a fixed clock through a function pointer and
 * restore the former one, since the wall clock test needs the real time.
 */
#include "config/Utils.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct LeftTime {
    std::int64_t ms;
    const char* text;
};

class FormatLeftTime : public testing::TestWithParam<LeftTime> {};

TEST_P(FormatLeftTime, Formats) { EXPECT_EQ(Utils::formatLeftTime(GetParam().ms), GetParam().text); }

// Parts of a second are cut off, not rounded: 59999 gives 59 seconds. 3723000 ms is 3600 + 120 + 3
// seconds, so 01:02:03. Hours do not roll over into days, and 100 hours print with three digits.
INSTANTIATE_TEST_SUITE_P(Table, FormatLeftTime,
                         testing::Values(LeftTime{0, "00:00:00"}, LeftTime{999, "00:00:00"}, LeftTime{9000, "00:00:09"},
                                         LeftTime{59999, "00:00:59"}, LeftTime{3723000, "01:02:03"},
                                         LeftTime{36000000 + 600000 + 10000, "10:10:10"},
                                         LeftTime{100 * Utils::HOUR_IN_MILLIS, "100:00:00"},
                                         LeftTime{Utils::DAY_IN_MILLIS - 1, "23:59:59"},
                                         // A moment already passed does not show negative parts.
                                         LeftTime{-5000, "00:00:00"}));

// Thursday 2024-02-29 13:45:10.250 as local milliseconds.
constexpr std::int64_t kLeapDayAfternoon = 1709214310250;
std::int64_t FixedNow() { return kLeapDayAfternoon; }

class UtilsClock : public testing::Test {
protected:
    // SetClock hands back the clock it replaces, which TearDown needs.
    void SetUp() override { previous_ = Utils::SetClock(&FixedNow); }
    void TearDown() override { Utils::SetClock(previous_); }
    Utils::Clock previous_ = nullptr;
};

TEST_F(UtilsClock, DaysFollowTheLocalCalendar) {
    // 13:45:10 is 49510 seconds, so midnight lies 49510250 ms before the fixed time, at
    // 1709164800000.
    const std::int64_t midnight = kLeapDayAfternoon - (13 * 3600 + 45 * 60 + 10) * 1000 - 250;
    // Zero stands for the current time here, whereas isSameDay below takes it as a real moment in
    // 1970.
    EXPECT_EQ(Utils::getTodayZeroTime(0), midnight);
    EXPECT_EQ(Utils::getTodayZeroTime(midnight + Utils::DAY_IN_MILLIS - 1), midnight);
    // Division has to round down for times before 1970. Rounding toward zero would give 0, the
    // start of the following day.
    EXPECT_EQ(Utils::getTodayZeroTime(-1), -Utils::DAY_IN_MILLIS);

    EXPECT_FALSE(Utils::isSameDay(0));
    EXPECT_TRUE(Utils::isSameDay(midnight));
    EXPECT_TRUE(Utils::isSameDay(midnight + Utils::DAY_IN_MILLIS - 1));
    EXPECT_FALSE(Utils::isSameDay(midnight - 1));
    EXPECT_FALSE(Utils::isSameDay(midnight + Utils::DAY_IN_MILLIS));

    auto date = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(Utils::ConvertTimeMillis(kLeapDayAfternoon)));
    EXPECT_EQ(date, std::chrono::year(2024) / std::chrono::February / 29);
}

TEST(Utils, CurrentTimeIsLocalWallClock) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::int64_t ms = Utils::CurrentTimeMillis();
    std::int64_t secondsOfDay = (ms / 1000) % 86400;
    // The difference is taken modulo a day so that midnight between the readings does no harm:
    // 86399 then 0 gives (0 - 86399 + 86400) % 86400 = 1.
    std::int64_t expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // A second may tick between the two readings.
    EXPECT_LE((secondsOfDay - expected + 86400) % 86400, 1);
}

TEST(Utils, DictionaryToJsonKeepsOrderAndEscapes) {
    // A vector of pairs, with "b" first on purpose: a map would sort the keys and hide a change of
    // order.
    std::vector<std::pair<std::string, std::string>> ordered = {{"b", "1"}, {"a", "2"}};
    EXPECT_EQ(Utils::DictionaryToJson(ordered), "{\"b\": \"1\",\"a\": \"2\"}");
    EXPECT_EQ(Utils::DictionaryToJson(std::map<std::string, std::string>{}), "{}");
    std::map<std::string, std::string> odd = {{"name", "Al \"Ice\" \\ \n"}};
    EXPECT_EQ(Utils::DictionaryToJson(odd), "{\"name\": \"Al \\\"Ice\\\" \\\\ \\u000a\"}");
}

TEST(Utils, Capitialize) {
    EXPECT_EQ(Utils::Capitialize(""), "");
    EXPECT_EQ(Utils::Capitialize("snow"), "Snow");
    EXPECT_EQ(Utils::Capitialize("Snow"), "Snow");
    // The first byte of a multi-byte UTF-8 character must stay as it is, or the text would be
    // broken.
    EXPECT_EQ(Utils::Capitialize("雪"), "雪");
}

}  // namespace
