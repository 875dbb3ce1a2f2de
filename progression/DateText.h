// The date-and-time text of the user record's two login stamps. Written in one invariant form,
// ISO-8601 local time "YYYY-MM-DDTHH:MM:SS"; read in that form and in the locale forms older saves
// hold ("12/24/2026 1:05:09 PM", "24.12.2026 13:05:09", "2026/12/24 13:05:09", ...). The minimum
// date (0001-01-01 00:00) means "never". Times are local milliseconds (see config/Utils.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace DateText {

// 0001-01-01T00:00:00 in local milliseconds.
inline constexpr std::int64_t kMinValue = -62135596800000LL;

std::string Format(std::int64_t localMillis);
// None when the text is no date and time in any known form.
std::optional<std::int64_t> Parse(std::string_view text);
inline std::string MinValueText() { return Format(kMinValue); }

}  // namespace DateText
