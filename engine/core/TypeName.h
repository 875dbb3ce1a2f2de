// The unqualified name of a type, taken from the compiler at compile time (for log lines).
#pragma once

#include <string_view>

namespace engine {

template <class T>
constexpr std::string_view TypeName() {
    std::string_view f = __PRETTY_FUNCTION__;  // "... TypeName() [with T = ns::Name; ...]"
    auto start = f.find("T = ") + 4;
    auto end = f.find_first_of(";]", start);
    std::string_view full = f.substr(start, end - start);
    auto colon = full.rfind("::");
    return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

}  // namespace engine
