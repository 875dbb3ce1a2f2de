// Texts the screens set from code: the translation through the same source the layouts use, and
// "{0}"-style placeholders filled after translating.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "config/Lang.h"
#include "config/LangText.h"

namespace screens {

inline std::string Tr(const std::string& key) { return LangText::Source().translate(key); }

// `pattern` with every "{slot}" replaced by `value`, written into `out` (which must not be the
// pattern) over what it held: a text set every frame, like a counter, reuses its storage and
// allocates nothing once it has held as long a line.
inline void FormatInto(std::string& out, std::string_view pattern, std::string_view value, int slot = 0) {
    char mark[16];
    const int markLength = std::snprintf(mark, sizeof mark, "{%d}", slot);
    const std::string_view markView(mark, static_cast<std::size_t>(std::max(markLength, 0)));
    out.clear();
    std::size_t from = 0;
    for (std::size_t at = pattern.find(markView); at != std::string_view::npos; at = pattern.find(markView, from)) {
        out.append(pattern, from, at - from);
        out.append(value);
        from = at + markView.size();
    }
    out.append(pattern, from);
}
inline void FormatInto(std::string& out, std::string_view pattern, long long value, int slot = 0) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    FormatInto(out, pattern, std::string_view(digits, static_cast<std::size_t>(end - digits)), slot);
}
inline void FormatInto(std::string& out, std::string_view pattern, int value, int slot = 0) {
    FormatInto(out, pattern, static_cast<long long>(value), slot);
}

template <class Value>
std::string Format(std::string_view pattern, const Value& value, int slot = 0) {
    std::string out;
    FormatInto(out, pattern, value, slot);
    return out;
}

}  // namespace screens
