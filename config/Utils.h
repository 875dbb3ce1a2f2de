// Small time and text helpers shared by several subsystems. Times are "local milliseconds":
// milliseconds from 1970-01-01 00:00 to the local wall-clock time, with no time-zone conversion
// (64-bit, fractions truncated); 0 means "not set". Any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class Utils {
public:
    static constexpr std::int64_t DAY_IN_MILLIS = 86400000;
    static constexpr std::int64_t HOUR_IN_MILLIS = 3600000;
    static constexpr std::int64_t MINUTE_IN_MILLIS = 60000;

    // A local date and time: the calendar the wall clock shows, free of any time zone.
    using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

    static std::int64_t CurrentTimeMillis();
    static LocalTime ConvertTimeMillis(std::int64_t ms);
    // False for 0; otherwise whether `ms` falls on today's local date.
    static bool isSameDay(std::int64_t ms);
    // 00:00 of the day of `ms` (of today when `ms` is 0), in local milliseconds.
    static std::int64_t getTodayZeroTime(std::int64_t ms);
    // "hh:mm:ss" of a remaining time; hours grow past two digits (100 hours give "100:00:00").
    // A negative time (the moment has passed) reads as 00:00:00.
    static std::string formatLeftTime(std::int64_t ms);

    // A flat JSON object of text members: {"key": "value","key2": "value2"} in the map's order.
    template <class Map>
    static std::string DictionaryToJson(const Map& map) {
        std::string out = "{";
        for (const auto& [key, value] : map) {
            if (out.size() > 1) out += ',';
            AppendJsonEntry(out, key, value);
        }
        return out + "}";
    }

    // `s` with its first character upper-cased (ASCII letters; other text is left as is).
    static std::string Capitialize(std::string_view s);

    // The wall clock behind CurrentTimeMillis, replaceable for tests (local milliseconds).
    using Clock = std::int64_t (*)();
    static Clock SetClock(Clock clock);

private:
    static void AppendJsonEntry(std::string& out, std::string_view key, std::string_view value);
};
