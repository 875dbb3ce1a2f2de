// Asynchronous HTTP GET. Transfers run inside the frame loop: AttachTo(app) pumps them once per
// frame in the Input phase, and every completion callback runs there, on the main thread. Each
// request has a connect time-out, a total time-out and a cap on the body size. Only http and https
// addresses are fetched (redirects included). Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/fwd.h"
#include "engine/rx/Subscription.h"

namespace engine {

struct HttpOptions {
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    std::size_t maxBodyBytes = 1 << 20;
};

struct HttpResponse {
    // 0 when no answer arrived.
    long status = 0;
    std::string body;
    // Empty on success; else why the request failed: the transport's reason (refused, time-out,
    // body over the cap) or, for an answer with status 400 or above, "HTTP <status>".
    std::string error;
    bool ok() const { return error.empty(); }
};

class Http {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    // Pumps transfers every frame of `app`; call once per app.
    static void AttachTo(App& app);
    // Starts a GET. The completion runs exactly once on a later pump, unless the returned handle is
    // disposed (or destroyed) first, which cancels the transfer.
    [[nodiscard]] static Subscription Get(std::string url, Completion completion, HttpOptions options = {});
    // Advances the transfers and delivers what has finished; AttachTo calls it every frame.
    static void Pump();
    static int ActiveCount();
    // Offline, no request reaches the network (nor starts the transport): each completes on the
    // next pump with the error "offline". Requests already under way carry on.
    static void SetOffline(bool offline);
    static bool offline();
};

}  // namespace engine
