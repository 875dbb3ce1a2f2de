/*
 * Converts numbers to and from text, and reads booleans. Parsing narrows the text in steps: Trim
 * drops the surrounding blanks, WithoutPlus removes one leading plus, ParseReal turns a decimal
 * comma into a point, and ParseWhole accepts the rest only if it is used up completely. Each
 * failure comes back as an empty optional, and no state is kept between calls.
 */
#include "storage/ValueText.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <type_traits>

#include "engine/core/FloatText.h"

namespace {

// For "  12\n" the first kept index is 2 and the last is 3, giving length 2. Text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A leading '+' is accepted (from_chars takes only '-').
std::optional<std::string_view> WithoutPlus(std::string_view text) {
    if (text.empty() || text.front() != '+') return text;
    text.remove_prefix(1);
    // Without this check "+-5" would be read as -5, since the parser accepts the minus itself. A
    // lone "+" is refused too.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    return text;
}

// from_chars stops quietly at the first character it cannot use, so "12a" is caught by comparing
// end with the end of the text. Overflow and empty input show up in ec.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    auto [end, ec] = [&] {
        if constexpr (std::is_floating_point_v<T>)
            return engine::FloatFromChars(text.data(), text.data() + text.size(), value);
        else
            return std::from_chars(text.data(), text.data() + text.size(), value);
    }();
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "1,5" is read as 1.5 and "1,234" as 1.234, while "1,234.5" and "1,2,3" are refused.
template <class T>
std::optional<T> ParseReal(std::string_view text) {
    auto body = WithoutPlus(Trim(text));
    if (!body || body->empty()) return std::nullopt;
    std::string normal(*body);
    // A decimal comma (written under a comma locale) is the same number; with both marks present
    // one of them would be a group separator, which the writer never produces.
    const bool hasComma = normal.find(',') != std::string::npos;
    if (hasComma && (normal.find('.') != std::string::npos || std::count(normal.begin(), normal.end(), ',') > 1))
        return std::nullopt;
    std::replace(normal.begin(), normal.end(), ',', '.');
    return ParseWhole<T>(normal);
}

template <class T>
std::string FormatShortest(T value) {
    // An int64 needs at most 20 characters. to_chars writes no terminator, so the string is built
    // from the end pointer.
    char buf[64];
    auto end = [&] {
        if constexpr (std::is_floating_point_v<T>)
            return engine::FloatToChars(buf, buf + sizeof buf, value).ptr;
        else
            return std::to_chars(buf, buf + sizeof buf, value).ptr;
    }();
    return std::string(buf, end);
}

}  // namespace

std::string ValueText::Format(std::int64_t value) { return FormatShortest(value); }
std::string ValueText::Format(float value) { return FormatShortest(value); }
std::string ValueText::Format(double value) { return FormatShortest(value); }

// No separator is accepted here: "1,0" and "1.0" both give none.
std::optional<std::int64_t> ValueText::ParseInteger(std::string_view text) {
    auto body = WithoutPlus(Trim(text));
    return body ? ParseWhole<std::int64_t>(*body) : std::nullopt;
}

std::optional<float> ValueText::ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ValueText::ParseDouble(std::string_view text) { return ParseReal<double>(text); }

std::optional<bool> ValueText::ParseBool(std::string_view text) {
    // Setting bit 0x20 maps 'T' (0x54) to 't' (0x74). The sizes are compared first because
    // std::equal would otherwise read past a shorter b.
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return (x | 0x20) == (y | 0x20);
               });
    };
    text = Trim(text);
    if (equalsIgnoringCase(text, "true")) return true;
    if (equalsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}
