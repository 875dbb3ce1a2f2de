// The text form of the values a key/value store holds. Numbers are written independently of the
// locale (shortest text that reads back to the same value) and read with either '.' or ',' as the
// decimal separator, so a file written under one locale reads back under any other. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ValueText {
public:
    static std::string Format(bool value) { return value ? "True" : "False"; }
    static std::string Format(std::int64_t value);
    static std::string Format(float value);
    static std::string Format(double value);

    // Each is none when the text does not hold the whole value; surrounding blanks are allowed.
    static std::optional<std::int64_t> ParseInteger(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
    // "True" / "False" in any letter case.
    static std::optional<bool> ParseBool(std::string_view text);
};
