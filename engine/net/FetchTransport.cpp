// The browser's transport: Emscripten's fetch, which runs the request on the page's own network
// stack. Its callbacks arrive between frames; they only record the outcome, and Pump delivers it
// inside the frame. The browser gives one total time-out; the connect time-out is enforced here by
// watching for the answer's headers, and the body cap by watching the progress.
//
// A request ended early (cancelled, over the cap, no answer in time) is aborted here, in the page:
// Emscripten's own close only forgets the browser's request, which would run on and write its
// progress into the freed request record.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/detail/Transport.h"

namespace engine::transport {

namespace {

constexpr unsigned short kHeadersReceived = 2;

struct Transfer {
    std::uint64_t id = 0;
    emscripten_fetch_t* fetch = nullptr;
    Http::Completion completion;
    HttpOptions options;
    double startedMs = 0;
    bool done = false;
    HttpResponse response;
};

std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
std::uint64_t nextId = 1;
bool started = false;

// Silences and aborts the browser's request behind fetch number `id`; false when there is none.
EM_JS(int, AbortBrowserRequest, (unsigned id), {
    var xhr = Fetch.xhrs[id - 1];
    if (!xhr) return 0;
    xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
    xhr.abort();
    return 1;
});

Transfer* Of(emscripten_fetch_t* fetch) { return static_cast<Transfer*>(fetch->userData); }

// Lets go of the browser's request. One still running is aborted first; closing it then reports it
// as failed, which OnError ignores since it no longer belongs to a transfer.
void Release(emscripten_fetch_t* fetch) {
    fetch->userData = nullptr;
    if (fetch->readyState != 4 && !AbortBrowserRequest(fetch->id)) return;  // closed when it ends
    emscripten_fetch_close(fetch);
}

// Ends the browser's request; the transfer keeps `response` for the next pump.
void Finish(Transfer& t, HttpResponse response) {
    t.response = std::move(response);
    t.done = true;
    if (emscripten_fetch_t* fetch = std::exchange(t.fetch, nullptr)) Release(fetch);
}

// A request let go of before it ended, reporting its end after all.
bool Orphan(emscripten_fetch_t* fetch) {
    if (fetch->userData) return false;
    if (fetch->readyState == 4) emscripten_fetch_close(fetch);
    return true;
}

void Failed(Transfer& t, std::string error, long status = 0) {
    HttpResponse r;
    r.status = status;
    r.error = std::move(error);
    Finish(t, std::move(r));
}

void OnSuccess(emscripten_fetch_t* fetch) {
    if (Orphan(fetch)) return;
    Transfer* t = Of(fetch);
    HttpResponse r;
    r.status = fetch->status;
    if (fetch->numBytes > t->options.maxBodyBytes) {
        r.error = OverCapError(t->options.maxBodyBytes);
    } else {
        r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        if (r.status >= 400) r.error = "HTTP " + std::to_string(r.status);
    }
    Finish(*t, std::move(r));
}

void OnError(emscripten_fetch_t* fetch) {
    if (Orphan(fetch)) return;
    Transfer* t = Of(fetch);
    // An answer with a failing status arrives here too, body and all.
    if (fetch->status >= 400 && fetch->status != static_cast<unsigned short>(-1)) {
        HttpResponse r;
        r.status = fetch->status;
        r.error = "HTTP " + std::to_string(r.status);
        if (fetch->numBytes <= t->options.maxBodyBytes)
            r.body.assign(fetch->data ? fetch->data : "", static_cast<std::size_t>(fetch->data ? fetch->numBytes : 0));
        Finish(*t, std::move(r));
        return;
    }
    const double elapsed = emscripten_get_now() - t->startedMs;
    if (elapsed >= t->options.totalTimeoutSeconds * 1000)
        Failed(*t, "Operation timed out after " + std::to_string(static_cast<long>(elapsed)) + " milliseconds");
    else
        Failed(*t, fetch->statusText[0] ? fetch->statusText : "the request failed (refused, unreachable or blocked)");
}

void OnProgress(emscripten_fetch_t* fetch) {
    Transfer* t = Of(fetch);
    // The cap is enforced as data comes, whatever the server announced.
    if (t && fetch->dataOffset + fetch->numBytes > t->options.maxBodyBytes)
        Failed(*t, OverCapError(t->options.maxBodyBytes));
}

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

std::uint64_t Start(const std::string& url, Http::Completion completion, const HttpOptions& options) {
    started = true;
    auto t = std::make_unique<Transfer>();
    t->id = nextId++;
    t->completion = std::move(completion);
    t->options = options;
    t->startedMs = emscripten_get_now();
    Transfer& transfer = *t;
    transfers.emplace(t->id, std::move(t));
    // An address from a document must not reach other schemes (data:, blob:, file:).
    if (!IsWebAddress(url)) {
        Failed(transfer, "Protocol not supported or disabled: " + url.substr(0, url.find(':')));
        return transfer.id;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options.totalTimeoutSeconds * 1000);
    attr.userData = &transfer;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    transfer.fetch = emscripten_fetch(&attr, url.c_str());
    return transfer.id;
}

void Cancel(std::uint64_t id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers.erase(it);
    if (t->fetch) Release(t->fetch);
}

void Pump() {
    const double now = emscripten_get_now();
    std::vector<std::uint64_t> done;
    for (auto& [id, t] : transfers) {
        if (!t->done && t->fetch && t->fetch->readyState < kHeadersReceived &&
            now - t->startedMs >= t->options.connectTimeoutSeconds * 1000)
            Failed(*t, "Connection timed out after " + std::to_string(static_cast<long>(now - t->startedMs)) +
                           " milliseconds");
        if (t->done) done.push_back(id);
    }
    // A completion may start or cancel requests, so each finished transfer leaves the map first.
    for (std::uint64_t id : done) {
        auto it = transfers.find(id);
        if (it == transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        if (t->completion) t->completion(t->response);
    }
}

int ActiveCount() { return static_cast<int>(transfers.size()); }
bool Started() { return started; }

}  // namespace engine::transport
