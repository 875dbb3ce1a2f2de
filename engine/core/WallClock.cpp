/*
 * Tells the time as a source function's UTC milliseconds plus an offset, both file-level statics
 * shared by all callers. Starting at a chosen local time changes only the offset, so the clock
 * keeps running with its source, while swapping the source or resetting clears it. Local readings
 * add the zone's offset for that instant, and the parser yields local milliseconds, the form
 * StartAt takes.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace engine {
namespace {

std::int64_t SystemUtcMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

WallClock::Source source_ = &SystemUtcMillis;
std::int64_t offset_ = 0;  // added to the source by StartAt

// Rounds down where plain division rounds towards zero: -1500 by 1000 gives -1 with remainder
// -500, hence -2. Expects a positive b.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

}  // namespace

std::int64_t WallClock::UtcMillis() { return source_() + offset_; }

std::int64_t WallClock::ToLocalMillis(std::int64_t utcMillis) {
    std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcMillis, 1000));
    std::tm local{};
    localtime_r(&seconds, &local);
    return utcMillis + static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

void WallClock::StartAt(std::int64_t localMillis) {
    using namespace std::chrono;
    const auto ms = milliseconds(localMillis);
    // Floor puts a time before 1970 on the earlier day, keeping the time of day non-negative: -1
    // becomes 31 December 1969, 23:59:59.999.
    const auto day = floor<days>(ms);
    const year_month_day date{sys_days(day)};
    const hh_mm_ss<milliseconds> time(ms - day);
    std::tm tm{};
    tm.tm_year = static_cast<int>(date.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    tm.tm_hour = static_cast<int>(time.hours().count());
    tm.tm_min = static_cast<int>(time.minutes().count());
    tm.tm_sec = static_cast<int>(time.seconds().count());
    // Lets mktime decide from the zone's rules whether daylight saving applies.
    tm.tm_isdst = -1;
    const std::int64_t utc = static_cast<std::int64_t>(std::mktime(&tm)) * 1000 + time.subseconds().count();
    // Measured against the bare source, so a second call replaces the earlier shift instead of
    // adding to it.
    offset_ = utc - source_();
}

void WallClock::Reset() {
    source_ = &SystemUtcMillis;
    offset_ = 0;
}

WallClock::Source WallClock::SetSource(Source source) {
    Source previous = source_;
    source_ = source ? source : &SystemUtcMillis;
    offset_ = 0;
    return previous;
}

std::optional<std::int64_t> WallClock::ParseIsoLocal(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, milli = 0, used = 0;
    char sep = 0;
    const std::string copy(text);
    int fields = std::sscanf(copy.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &used);
    if (fields < 6 || (sep != 'T' && sep != ' ')) return std::nullopt;
    std::string_view rest = text.substr(static_cast<std::size_t>(used));
    if (!rest.empty()) {
        int more = 0;
        const std::string tail(rest);
        if (std::sscanf(tail.c_str(), ":%2d%n", &s, &more) != 1) return std::nullopt;
        rest.remove_prefix(static_cast<std::size_t>(more));
        if (!rest.empty()) {
            const std::string frac(rest);
            // The length must match too, so text after the fraction is refused.
            if (std::sscanf(frac.c_str(), ".%3d%n", &milli, &more) != 1 || static_cast<std::size_t>(more) != rest.size())
                return std::nullopt;
        }
    }
    using namespace std::chrono;
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    if (!date.ok() || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return std::nullopt;
    const auto dayMs = duration_cast<milliseconds>(sys_days(date).time_since_epoch()).count();
    // 1970-01-02T00:01 gives 86,400,000 + 60,000 = 86,460,000.
    return dayMs + ((h * 60 + mi) * 60 + s) * 1000LL + milli;
}

}  // namespace engine
