// Forward declarations of engine/net.
#pragma once

namespace engine {
class Http;
struct HttpOptions;
struct HttpResponse;
}  // namespace engine
