// The desktop transport: libcurl's multi interface, advanced by every pump.
#include <curl/curl.h>

#include <map>
#include <memory>
#include <vector>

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

    ~Transfer() { curl_easy_cleanup(easy); }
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
    Client() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~Client() {
        for (auto& [id, t] : transfers_) curl_multi_remove_handle(multi_, t->easy);
        transfers_.clear();
        curl_multi_cleanup(multi_);
    }

    std::uint64_t Start(const std::string& url, Http::Completion completion, const HttpOptions& options) {
        auto t = std::make_unique<Transfer>();
        t->easy = curl_easy_init();
        t->maxBody = options.maxBodyBytes;
        t->completion = std::move(completion);
        const std::uint64_t id = nextId_++;
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Receive);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutSeconds * 1000));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutSeconds * 1000));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        // An address from a document must not reach files or other protocols.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "snowball");
        curl_multi_add_handle(multi_, e);
        transfers_.emplace(id, std::move(t));
        return id;
    }

    void Cancel(std::uint64_t id) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        curl_multi_remove_handle(multi_, it->second->easy);
        transfers_.erase(it);
    }

    void Pump() {
        if (transfers_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        std::vector<std::pair<std::uint64_t, CURLcode>> done;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            void* privateId = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &privateId);
            done.emplace_back(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(privateId)), msg->data.result);
        }
        // A completion may start or cancel requests, so each finished transfer leaves the map first.
        for (auto [id, code] : done) {
            auto it = transfers_.find(id);
            if (it == transfers_.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            curl_multi_remove_handle(multi_, t->easy);
            HttpResponse response = Finish(*t, code);
            if (t->completion) t->completion(response);
        }
    }

    int ActiveCount() const { return static_cast<int>(transfers_.size()); }

private:
    static HttpResponse Finish(Transfer& t, CURLcode code) {
        HttpResponse r;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = OverCapError(t.maxBody);
        } else if (code != CURLE_OK) {
            r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
        } else if (r.status >= 400) {
            r.error = "HTTP " + std::to_string(r.status);
        }
        if (r.error.empty() || r.status >= 400) r.body = std::move(t.body);
        return r;
    }

    CURLM* multi_ = nullptr;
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
