// Plain text replacement shared by the configuration code. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace config_text {

// Every occurrence of `from` (non-empty) replaced by `to`, left to right, in one pass.
inline std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text, start, at - start).append(to);
        start = at + from.size();
    }
    return out.append(text.substr(start));
}

}  // namespace config_text
