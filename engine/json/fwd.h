// Forward declarations of engine/json.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
class RecordJson;
}  // namespace engine
