// Texts the screens set from code: the translation through the same source the layouts use, and
// "{0}"-style placeholders filled after translating.
#pragma once

#include <string>
#include <string_view>

#include "config/Lang.h"
#include "config/LangText.h"

namespace screens {

inline std::string Tr(const std::string& key) { return LangText::Source().translate(key); }

inline std::string Format(std::string pattern, std::string_view value, int slot = 0) {
    const std::string mark = "{" + std::to_string(slot) + "}";
    for (std::size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + value.size()))
        pattern.replace(at, mark.size(), value);
    return pattern;
}
inline std::string Format(std::string pattern, long long value, int slot = 0) {
    return Format(std::move(pattern), std::to_string(value), slot);
}
inline std::string Format(std::string pattern, int value, int slot = 0) {
    return Format(std::move(pattern), std::to_string(value), slot);
}

}  // namespace screens
