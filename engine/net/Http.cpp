#include "engine/net/Http.h"

#include <map>

#include "engine/core/App.h"
#include "engine/net/detail/Transport.h"

namespace engine {

namespace {

// Requests made while offline, failed at the next pump without the transport.
struct Refused {
    bool offline = false;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, Http::Completion> waiting;

    void Pump() {
        // The batch is taken out first, so a request made offline by a completion waits for the
        // next pump instead of changing the map being walked.
        auto batch = std::move(waiting);
        waiting.clear();
        HttpResponse response;
        response.error = "offline";
        for (auto& [id, completion] : batch)
            if (completion) completion(response);
    }
};

Refused& TheRefused() {
    static Refused refused;
    return refused;
}

}  // namespace

void Http::AttachTo(App& app) {
    // Early in Input, so a completion is seen by the same frame's Update.
    app.AddHook(Phase::Input, [] { Pump(); }, -1000);
}

Subscription Http::Get(std::string url, Completion completion, HttpOptions options) {
    if (Refused& refused = TheRefused(); refused.offline) {
        const std::uint64_t id = refused.nextId++;
        refused.waiting.emplace(id, std::move(completion));
        return Subscription([id] { TheRefused().waiting.erase(id); });
    }
    const std::uint64_t id = transport::Start(url, std::move(completion), options);
    return Subscription([id] { transport::Cancel(id); });
}

void Http::Pump() {
    if (!TheRefused().waiting.empty()) TheRefused().Pump();
    if (transport::Started()) transport::Pump();
}

int Http::ActiveCount() {
    return (transport::Started() ? transport::ActiveCount() : 0) + static_cast<int>(TheRefused().waiting.size());
}

void Http::SetOffline(bool offline) { TheRefused().offline = offline; }
bool Http::offline() { return TheRefused().offline; }

}  // namespace engine

namespace engine::transport {

std::string OverCapError(std::size_t maxBodyBytes) { return "body exceeds " + std::to_string(maxBodyBytes) + " bytes"; }

}  // namespace engine::transport
