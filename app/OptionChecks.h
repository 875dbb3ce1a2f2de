// Checks for the numeric command-line options: a count of frames or matches is a whole number from
// 1 to 2147483647, a seed one from 0 to 2^64 - 1, a time in seconds a finite number above 0 and at
// most 1e9 (so game time can still advance frame by frame). Anything else is refused with a clear error instead of wrapping around,
// running no frame or running forever.
#pragma once

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace option_checks {

// A whole number written in decimal digits only (no sign, no spaces), from `low` to `high`.
inline CLI::Validator WholeNumber(std::string noun, unsigned long long low, unsigned long long high) {
    const std::string range = std::to_string(low) + ".." + std::to_string(high);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            errno = 0;
            const unsigned long long value = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
            if (digits && errno == 0 && value >= low && value <= high) return {};
            return noun + " is a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not " + text;
        },
        range);
}

inline CLI::Validator FrameCount() { return WholeNumber("a frame count", 1, std::numeric_limits<int>::max()); }
inline CLI::Validator MatchCount() { return WholeNumber("a match count", 1, std::numeric_limits<int>::max()); }
inline CLI::Validator Seed() { return WholeNumber("a seed", 0, std::numeric_limits<std::uint64_t>::max()); }

inline CLI::Validator Seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            double value = std::strtod(text.c_str(), &end);
            bool number = !text.empty() && end == text.c_str() + text.size();
            if (number && std::isfinite(value) && value > 0 && value <= 1e9) return {};
            return "a time is a number of seconds above 0 and at most 1000000000, not " + text;
        },
        "SECONDS>0");
}

}  // namespace option_checks
