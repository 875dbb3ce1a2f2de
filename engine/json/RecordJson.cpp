#include "engine/json/RecordJson.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The deepest nesting of arrays and objects in the text, counted outside strings; stops counting
// past `limit`. Malformed text is left to the parser.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

std::optional<Json> RecordJson::Parse(std::string_view text) {
    // Copying and comparing a value recurse once per level, so a deep document would overflow the
    // stack long after it parsed; it is refused before the parser builds it.
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
        Log::Warning("JSON nested deeper than " + std::to_string(kMaxDepth) + " levels refused (" +
                     std::to_string(text.size()) + " bytes)");
        return std::nullopt;
    }
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::string RecordJson::Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
