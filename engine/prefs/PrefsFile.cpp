/*
 * Turns JSON text into typed preference values and back, sorting out members of other types by
 * name.
 */
#include "engine/prefs/PrefsFile.h"

#include "engine/json/RecordJson.h"

namespace engine {

DecodedPrefs DecodePrefs(std::string_view text) {
    DecodedPrefs decoded;
    auto parsed = RecordJson::Parse(text);
    // isObject is still false here, which tells Load to set the file aside.
    if (!parsed || !parsed->is_object()) return decoded;
    decoded.isObject = true;
    for (const auto& [key, value] : parsed->items()) {
        int number = 0;
        if (value.is_string())
            decoded.values.insert_or_assign(key, value.get<std::string>());
        else if (RecordJson::ReadInto(value, number))
            decoded.values.insert_or_assign(key, number);
        else
            decoded.rejected.push_back(key);
    }
    return decoded;
}

std::string EncodePrefs(const PrefsValues& values) {
    // Starting from an object makes an empty store encode as one, as DecodePrefs requires.
    Json out = Json::object();
    for (const auto& entry : values) std::visit([&](const auto& v) { out[entry.first] = v; }, entry.second);
    return RecordJson::Dump(out);
}

}  // namespace engine
