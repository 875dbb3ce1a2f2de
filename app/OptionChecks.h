// Checks for the numeric command-line options: a count of frames is a whole number from 1 to
// 2147483647, a time in seconds a finite number above 0 and at most 1e9 (so game time can still
// advance frame by frame). Anything else is refused with a clear error instead of wrapping around,
// running no frame or running forever.
#pragma once

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace option_checks {

inline CLI::Validator FrameCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            errno = 0;
            char* end = nullptr;
            long long value = std::strtoll(text.c_str(), &end, 10);
            bool whole = !text.empty() && end == text.c_str() + text.size() && errno == 0;
            if (whole && value >= 1 && value <= std::numeric_limits<int>::max()) return {};
            return "a frame count is a whole number from 1 to " + std::to_string(std::numeric_limits<int>::max()) +
                   ", not " + text;
        },
        "1..2147483647");
}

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
