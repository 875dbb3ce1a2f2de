/*
 * Converts between local milliseconds and date text. Parse tries the ISO form first, then splits
 * the text at its first space: DateParts reads the date, sscanf reads the clock, and the separator
 * and first number decide the field order. Compose then checks the ranges and builds the
 * milliseconds. Nothing is kept between calls.
 */
#include "progression/DateText.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/WallClock.h"

namespace DateText {
namespace {

std::optional<std::int64_t> Compose(int y, int mo, int d, int h, int mi, int s) {
    using namespace std::chrono;
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    // The clock part of 13:05:09 is ((13 * 60 + 5) * 60 + 9) * 1000 = 47109000 ms, added to the
    // midnight of the date.
    return duration_cast<milliseconds>(sys_days(date).time_since_epoch()).count() + ((h * 60LL + mi) * 60 + s) * 1000;
}

// Splits "a<sep>b<sep>c" of digits; the separator must be one of "/.-" and the same twice.
bool DateParts(std::string_view text, int (&parts)[3], char& sep) {
    int n = 0, value = 0, digits = 0;
    sep = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = value * 10 + (c - '0');
            // At most four digits keep each part below 10000, so value cannot overflow.
            if (++digits > 4) return false;
        } else if ((c == '/' || c == '.' || c == '-') && digits > 0 && n < 2 && (sep == 0 || sep == c)) {
            sep = c;
            parts[n++] = value;
            value = digits = 0;
        } else {
            return false;
        }
    }
    // Refuses a date with too few parts, such as "12/24", and one that ends in a separator, such
    // as "12/24/".
    if (n != 2 || digits == 0) return false;
    parts[2] = value;
    return true;
}

}  // namespace

std::string Format(std::int64_t localMillis) {
    using namespace std::chrono;
    const milliseconds ms(localMillis);
    // floor, not a cast that rounds toward zero, keeps times before 1970 right: -1 ms falls on
    // 1969-12-31 at 23:59:59, and the time of day is never negative.
    const auto day = floor<days>(ms);
    const year_month_day date{sys_days(day)};
    const hh_mm_ss<milliseconds> time(ms - day);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buf;
}

std::optional<std::int64_t> Parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (auto iso = engine::WallClock::ParseIsoLocal(text)) return iso;

    // "<date> <time>[ AM|PM]", the locale forms.
    const auto space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    int parts[3];
    char sep = 0;
    if (!DateParts(text.substr(0, space), parts, sep)) return std::nullopt;
    std::string_view rest = text.substr(space + 1);
    bool pm = false, meridiem = false;
    for (std::string_view mark : {"AM", "PM", "am", "pm"}) {
        if (rest.size() > 3 && rest.ends_with(mark) && rest[rest.size() - 3] == ' ') {
            meridiem = true;
            pm = mark[0] == 'P' || mark[0] == 'p';
            rest.remove_suffix(3);
            break;
        }
    }
    int h = 0, mi = 0, s = 0, used = 0;
    const std::string clock(rest);
    // Seconds are optional. The first %n records the length after the minutes and the second
    // overwrites it after the seconds, so comparing it with the size refuses trailing text:
    // "13:05" passes, "13:05:" does not.
    const int fields = std::sscanf(clock.c_str(), "%2d:%2d%n:%2d%n", &h, &mi, &used, &s, &used);
    if (fields < 2 || static_cast<std::size_t>(used) != clock.size()) return std::nullopt;
    if (meridiem) {
        if (h < 1 || h > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        h = h % 12 + (pm ? 12 : 0);
    }
    int y, mo, d;
    // The separator settles what the numbers leave open: "05.06.2026" is 5 June, while
    // "05/06/2026" is May 6.
    if (parts[0] > 31) {  // year first
        y = parts[0], mo = parts[1], d = parts[2];
    } else if (sep == '.' || parts[0] > 12) {  // day first
        d = parts[0], mo = parts[1], y = parts[2];
    } else {  // month first, as the default locale writes it
        mo = parts[0], d = parts[1], y = parts[2];
    }
    return Compose(y, mo, d, h, mi, s);
}

}  // namespace DateText
