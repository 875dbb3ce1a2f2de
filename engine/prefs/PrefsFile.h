// The text of "prefs.json": one JSON object whose members are strings or 32-bit integers. Decoding
// goes member by member, so one odd value (a bool, a float, an object, an integer too large) costs
// only that member. Any thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PrefsValue = std::variant<std::string, int>;
using PrefsValues = std::map<std::string, PrefsValue, std::less<>>;

struct DecodedPrefs {
    bool isObject = false;              // false: not JSON, or not an object; nothing read
    PrefsValues values;                 // every member that reads
    std::vector<std::string> rejected;  // names of the members that do not
};

DecodedPrefs DecodePrefs(std::string_view text);
std::string EncodePrefs(const PrefsValues& values);

}  // namespace engine
