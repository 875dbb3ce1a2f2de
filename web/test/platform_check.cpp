// The browser platform's own checks, run inside a page (web/test/platform.mjs opens it): the fetch
// transport against web-serve's test answers (a body, a failing status, a body over the cap, an
// answer that never comes, a scheme that is not the web's, a cancelled request), the device side's
// timer jobs, and a save reaching IndexedDB. Frames come from the page's animation frame, as in the
// game. Ends with the line "N passed, N failed" on the console.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/detail/EventThread.h"
#include "engine/core/App.h"
#include "engine/net/Http.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/rx/Subscription.h"

namespace {

struct Check {
    std::string name;
    std::function<std::optional<std::string>()> verdict;  // none while waiting; "" passed; else why it failed
};

std::vector<Check> checks;
std::vector<engine::Subscription> requests;
int passed = 0, failed = 0;

void Expect(std::string name, std::function<std::optional<std::string>()> verdict) {
    checks.push_back({std::move(name), std::move(verdict)});
}

// A request whose response is judged once it has arrived.
void ExpectResponse(std::string name, std::string url, engine::HttpOptions options,
                    std::function<std::string(const engine::HttpResponse&)> judge) {
    auto response = std::make_shared<std::optional<engine::HttpResponse>>();
    requests.push_back(engine::Http::Get(url, [response](const engine::HttpResponse& r) { *response = r; }, options));
    Expect(std::move(name), [response, judge]() -> std::optional<std::string> {
        if (!*response) return std::nullopt;
        return judge(**response);
    });
}

std::string Describe(const engine::HttpResponse& r) {
    return "status " + std::to_string(r.status) + ", error \"" + r.error + "\", " + std::to_string(r.body.size()) +
           " bytes";
}

int SavesFlushed() { return EM_ASM_INT({ return Module.snowballSaves ? Module.snowballSaves.flushes : 0; }); }
bool SavesBusy() { return EM_ASM_INT({ return Module.snowballSaves && Module.snowballSaves.busy ? 1 : 0; }); }

// `origin`: the page's, where web-serve answers.
void StartChecks(engine::App& app, const std::string& origin) {
    const std::string base = origin + "/test/";
    ExpectResponse("a body arrives whole", origin + "/config/config.json?version=1&t=0", {}, [](const auto& r) {
        return r.ok() && r.status == 200 && r.body.find('{') != std::string::npos ? "" : Describe(r);
    });
    ExpectResponse("a failing status is an error that keeps the body", base + "missing", {}, [](const auto& r) {
        return r.error == "HTTP 404" && r.status == 404 ? "" : Describe(r);
    });
    engine::HttpOptions capped;
    capped.maxBodyBytes = 1000;
    ExpectResponse("a body over the cap is refused", base + "big", capped, [](const auto& r) {
        return r.error == "body exceeds 1000 bytes" && r.body.empty() ? "" : Describe(r);
    });
    engine::HttpOptions impatient;
    impatient.connectTimeoutSeconds = 0.5;
    ExpectResponse("an answer that does not come in time is a time-out", base + "stall", impatient, [](const auto& r) {
        return r.error.find("timed out") != std::string::npos && r.status == 0 ? "" : Describe(r);
    });
    ExpectResponse("only web addresses are fetched", "file:///etc/passwd", {}, [](const auto& r) {
        return r.error.find("Protocol not supported") == 0 ? "" : Describe(r);
    });

    auto cancelledRan = std::make_shared<bool>(false);
    {
        engine::Subscription cancelled =
            engine::Http::Get(origin + "/config/config.json?version=2&t=0", [cancelledRan](const auto&) { *cancelledRan = true; });
    }  // disposed at once
    const double checksStart = emscripten_get_now();
    Expect("a cancelled request never completes", [cancelledRan, checksStart]() -> std::optional<std::string> {
        if (*cancelledRan) return "its completion ran";
        if (emscripten_get_now() - checksStart < 1500) return std::nullopt;
        return "";
    });

    // Jobs run by due time, equals in posting order, on the page's timers; stopping drops the rest.
    auto thread = std::make_shared<engine::bridge::detail::EventThread>();
    auto order = std::make_shared<std::string>();
    thread->Post(0.2, [order] { *order += "c"; });
    thread->Post(0.1, [order] { *order += "a"; });
    thread->Post(0.1, [order, thread] {
        *order += thread->onThisThread() ? "b" : "?";
    });
    thread->Post(0.2, [order, thread] {
        *order += "d";
        thread->Stop();
    });
    thread->Post(0.3, [order] { *order += "x"; });
    Expect("device jobs run in due order and stop", [order, thread, checksStart]() -> std::optional<std::string> {
        if (emscripten_get_now() - checksStart < 800) return std::nullopt;
        return *order == "abcd" ? "" : "ran \"" + *order + "\"";
    });

    // A confirmed write reaches IndexedDB on its own.
    const int flushedBefore = SavesFlushed();
    const bool written = engine::AtomicFile::Write("/data/check.txt", "kept").ok();
    Expect("a write is flushed to IndexedDB", [written, flushedBefore]() -> std::optional<std::string> {
        if (!written) return "the write failed";
        if (SavesBusy() || SavesFlushed() == flushedBefore) return std::nullopt;
        return "";
    });

    app.AddHook(engine::Phase::Update, [&app, checksStart] {
        for (auto it = checks.begin(); it != checks.end();) {
            std::optional<std::string> verdict = it->verdict();
            if (!verdict && emscripten_get_now() - checksStart < 20000) {
                ++it;
                continue;
            }
            const std::string why = verdict ? *verdict : "no verdict within 20 s";
            if (why.empty()) {
                ++passed;
                std::printf("ok: %s\n", it->name.c_str());
            } else {
                ++failed;
                std::printf("FAILED: %s: %s\n", it->name.c_str(), why.c_str());
            }
            it = checks.erase(it);
        }
        if (checks.empty()) {
            std::printf("%d passed, %d failed\n", passed, failed);
            app.Quit();
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("0 passed, 1 failed (the page gives no origin)\n");
        return 1;
    }
    static engine::App app;
    engine::Http::AttachTo(app);
    StartChecks(app, argv[1]);
    app.Run();
}
