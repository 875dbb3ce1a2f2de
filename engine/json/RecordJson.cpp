/*
 * Parses with exceptions off, so malformed text yields a discarded value that becomes nullopt, and
 * dumps without indentation or line breaks.
 */
#include "engine/json/RecordJson.h"

namespace engine {

std::optional<Json> RecordJson::Parse(std::string_view text) {
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::string RecordJson::Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
