/*
 * Does day arithmetic, time formatting and JSON text escaping on plain values. The one piece of
 * state is clock_, the function behind CurrentTimeMillis; isSameDay and getTodayZeroTime read it
 * too, so SetClock moves "today" for them all.
 */
#include "config/Utils.h"

#include "engine/core/WallClock.h"

namespace {

// The calendar clock's local reading (the system clock, or the --now start).
std::int64_t SystemLocalMillis() { return engine::WallClock::LocalMillis(); }

Utils::Clock clock_ = &SystemLocalMillis;

// Day number, rounded down also before 1970: -1 ms divides to 0 with remainder -1, so the day
// becomes -1 instead of sharing day 0.
std::int64_t FloorDay(std::int64_t ms) {
    std::int64_t day = ms / Utils::DAY_IN_MILLIS;
    if (ms % Utils::DAY_IN_MILLIS < 0) --day;
    return day;
}

std::string TwoDigits(std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::int64_t Utils::CurrentTimeMillis() { return clock_(); }

Utils::LocalTime Utils::ConvertTimeMillis(std::int64_t ms) { return LocalTime(std::chrono::milliseconds(ms)); }

bool Utils::isSameDay(std::int64_t ms) { return ms != 0 && FloorDay(ms) == FloorDay(CurrentTimeMillis()); }

std::int64_t Utils::getTodayZeroTime(std::int64_t ms) {
    return FloorDay(ms == 0 ? CurrentTimeMillis() : ms) * DAY_IN_MILLIS;
}

// For 3725000 ms: 1 hour, 125000 ms left give 2 minutes, and 5000 ms give 5 seconds, so
// "01:02:05".
std::string Utils::formatLeftTime(std::int64_t ms) {
    if (ms < 0) ms = 0;
    std::int64_t h = ms / HOUR_IN_MILLIS, m = ms % HOUR_IN_MILLIS / MINUTE_IN_MILLIS, s = ms % MINUTE_IN_MILLIS / 1000;
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

std::string Utils::Capitialize(std::string_view s) {
    std::string out(s);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// Returns the replaced clock so a caller can restore it; null selects the system clock.
Utils::Clock Utils::SetClock(Clock clock) {
    Clock previous = clock_;
    clock_ = clock ? clock : &SystemLocalMillis;
    return previous;
}

void Utils::AppendJsonEntry(std::string& out, std::string_view key, std::string_view value) {
    // Keys and values are escaped so a quote in a player's name cannot break the object.
    auto quoted = [&out](std::string_view text) {
        static const char kHex[] = "0123456789abcdef";
        out += '"';
        for (char c : text) {
            // With a signed char, UTF-8 bytes from 0x80 up would be negative and be taken for
            // control characters below.
            auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (u < 0x20) {
                out += "\\u00";
                out += kHex[u >> 4];
                out += kHex[u & 15];
            } else {
                out += c;
            }
        }
        out += '"';
    };
    quoted(key);
    out += ": ";
    quoted(value);
}
