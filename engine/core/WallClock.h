// The one calendar clock of the game: the instant now (UTC milliseconds) and its local wall-clock
// reading in the process's time zone (daylight saving included). `StartAt` makes it read a chosen
// local date and time now and run on from there (the binary's --now); tests may replace the source
// of the instant. Calendar logic reads local milliseconds through config's Utils::CurrentTimeMillis,
// which asks this clock. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

class WallClock {
public:
    using Source = std::int64_t (*)();  // UTC milliseconds since 1970

    static std::int64_t UtcMillis();
    // Milliseconds from 1970-01-01 00:00 to the local wall-clock time of `utcMillis` (no zone).
    static std::int64_t ToLocalMillis(std::int64_t utcMillis);
    static std::int64_t LocalMillis() { return ToLocalMillis(UtcMillis()); }

    // From now on the clock reads `localMillis` and advances in real time. A local time that the
    // zone skips (the hour lost to daylight saving) is taken as the instant after the gap.
    static void StartAt(std::int64_t localMillis);
    // Back to the system clock.
    static void Reset();
    // Replaces the source of the instant (none = the system clock); returns the previous one.
    static Source SetSource(Source source);

    // "YYYY-MM-DDTHH:MM[:SS[.mmm]]" (a space for the T is accepted) as local milliseconds; none
    // when the text is not such a date and time or names an impossible one.
    static std::optional<std::int64_t> ParseIsoLocal(std::string_view text);
};

}  // namespace engine
