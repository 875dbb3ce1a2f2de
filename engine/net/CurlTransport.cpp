// The desktop transport: libcurl's multi interface, advanced by every pump; libcurl itself is opened
// on the first request (detail/CurlLibrary.h).
#include <map>
#include <utility>
#include <memory>
#include <vector>

#include "engine/net/detail/CurlLibrary.h"
#include "engine/net/detail/Transport.h"

namespace engine::transport {

namespace {

struct Transfer {
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBody = 0;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
    Http::Completion completion;

    ~Transfer() {
        if (easy) Curl().easyCleanup(easy);
    }
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The server may not announce the size (chunked answers), so the cap is enforced as data comes.
    if (t->body.size() + n > t->maxBody) {
        t->overCap = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

class Client {
public:
    Client() : curl_(Curl()), unavailable_(curl_.error) {
        if (!unavailable_.empty()) return;
        curl_.globalInit(CURL_GLOBAL_DEFAULT);
        multi_ = curl_.multiInit();
        if (!multi_) unavailable_ = "the HTTP client could not start";
    }
    ~Client() {
        for (auto& [id, t] : transfers_)
            if (t->easy) curl_.multiRemoveHandle(multi_, t->easy);
        transfers_.clear();
        if (multi_) curl_.multiCleanup(multi_);
    }

    std::uint64_t Start(const std::string& url, Http::Completion completion, const HttpOptions& options) {
        auto t = std::make_unique<Transfer>();
        t->maxBody = options.maxBodyBytes;
        t->completion = std::move(completion);
        const std::uint64_t id = nextId_++;
        if (!multi_) {
            // Without libcurl every request fails, answered at the next pump like any other.
            unsent_.push_back(id);
            transfers_.emplace(id, std::move(t));
            return id;
        }
        t->easy = curl_.easyInit();
        CURL* e = t->easy;
        const auto set = curl_.easySetopt;  // variadic: every value below has the type its option takes
        set(e, CURLOPT_URL, url.c_str());
        set(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
        set(e, CURLOPT_WRITEFUNCTION, Receive);
        set(e, CURLOPT_WRITEDATA, t.get());
        set(e, CURLOPT_ERRORBUFFER, t->errorText);
        set(e, CURLOPT_NOSIGNAL, 1L);
        set(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutSeconds * 1000));
        set(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutSeconds * 1000));
        set(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        set(e, CURLOPT_FOLLOWLOCATION, 1L);
        set(e, CURLOPT_MAXREDIRS, 5L);
        // An address from a document must not reach files or other protocols.
        set(e, CURLOPT_PROTOCOLS_STR, "http,https");
        set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(e, CURLOPT_ACCEPT_ENCODING, "");
        set(e, CURLOPT_USERAGENT, "snowball");
        curl_.multiAddHandle(multi_, e);
        transfers_.emplace(id, std::move(t));
        return id;
    }

    void Cancel(std::uint64_t id) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        if (it->second->easy) curl_.multiRemoveHandle(multi_, it->second->easy);
        transfers_.erase(it);
    }

    void Pump() {
        if (transfers_.empty()) return;
        std::vector<std::pair<std::uint64_t, CURLcode>> done;
        for (std::uint64_t id : std::exchange(unsent_, {})) done.emplace_back(id, CURLE_FAILED_INIT);
        if (multi_) {
            int running = 0;
            curl_.multiPerform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_.multiInfoRead(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                void* privateId = nullptr;
                curl_.easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &privateId);
                done.emplace_back(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(privateId)), msg->data.result);
            }
        }
        // A completion may start or cancel requests, so each finished transfer leaves the map first.
        for (auto [id, code] : done) {
            auto it = transfers_.find(id);
            if (it == transfers_.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            if (t->easy) curl_.multiRemoveHandle(multi_, t->easy);
            HttpResponse response = Finish(*t, code);
            if (t->completion) t->completion(response);
        }
    }

    int ActiveCount() const { return static_cast<int>(transfers_.size()); }

private:
    HttpResponse Finish(Transfer& t, CURLcode code) const {
        HttpResponse r;
        if (!t.easy) {
            r.error = unavailable_;
            return r;
        }
        curl_.easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = OverCapError(t.maxBody);
        } else if (code != CURLE_OK) {
            r.error = t.errorText[0] ? t.errorText : curl_.easyStrerror(code);
        } else if (r.status >= 400) {
            r.error = "HTTP " + std::to_string(r.status);
        }
        if (r.error.empty() || r.status >= 400) r.body = std::move(t.body);
        return r;
    }

    const CurlLibrary& curl_;
    std::string unavailable_;  // why no request can be made; empty when they can
    CURLM* multi_ = nullptr;   // null without libcurl
    std::vector<std::uint64_t> unsent_;  // requests made without libcurl, failed at the next pump
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::uint64_t nextId_ = 1;
};

bool clientMade = false;

// Made on the first request, so a run that fetches nothing never starts the transport.
Client& TheClient() {
    static Client client;
    clientMade = true;
    return client;
}

}  // namespace

std::uint64_t Start(const std::string& url, Http::Completion completion, const HttpOptions& options) {
    return TheClient().Start(url, std::move(completion), options);
}
void Cancel(std::uint64_t id) { TheClient().Cancel(id); }
void Pump() { TheClient().Pump(); }
int ActiveCount() { return TheClient().ActiveCount(); }
bool Started() { return clientMade; }

}  // namespace engine::transport
