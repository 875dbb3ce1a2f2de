// A tiny HTTP/1.1 server on 127.0.0.1 for tests: it listens on an ephemeral port and answers every
// request with the next scripted response (then with the default one). Each connection is served on
// its own thread, so a delayed answer does not hold up others; the destructor stops everything,
// cutting delays short. The script may be changed from the test thread at any time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

struct ScriptedResponse {
    enum class Kind {
        Answer,              // status line, headers and body
        CloseWithoutAnswer,  // read the request, then close the connection
        Silent,              // read the request, then say nothing until the server stops
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    // Waited before answering (or closing).
    std::chrono::milliseconds delay{0};
    // Sends the body chunked, without Content-Length, so the client learns its size only as it comes.
    bool chunked = false;

    static ScriptedResponse Ok(std::string body) { return Status(200, std::move(body)); }
    static ScriptedResponse Status(int status, std::string body = {}) {
        ScriptedResponse r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
    static ScriptedResponse Close() { return OfKind(Kind::CloseWithoutAnswer); }
    static ScriptedResponse Silence() { return OfKind(Kind::Silent); }
    // The same answer after `d`.
    ScriptedResponse After(std::chrono::milliseconds d) && {
        delay = d;
        return std::move(*this);
    }
    ScriptedResponse Chunked() && {
        chunked = true;
        return std::move(*this);
    }

private:
    static ScriptedResponse OfKind(Kind kind) {
        ScriptedResponse r;
        r.kind = kind;
        return r;
    }
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>"
    std::string Url(std::string_view path = "/") const;

    // Queues a response for the next request that has none yet.
    void Push(ScriptedResponse response);
    // The answer once the queue is empty (at first a 404 with body "not scripted").
    void SetDefault(ScriptedResponse response);

    // Request targets (path and query) in arrival order.
    std::vector<std::string> Requests() const;
    int RequestCount() const;
    // Waits (real time) until at least `count` requests have arrived; false on time-out.
    bool WaitForRequests(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Stops listening and ends every open connection; later connections are refused.
    void Stop();

    // A loopback URL on which nothing listens, for "connection refused".
    static std::string RefusedUrl(std::string_view path = "/");

private:
    void AcceptLoop();
    void Serve(int fd);
    // Waits up to `d`; false when the server stops first.
    bool Sleep(std::chrono::milliseconds d);

    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::deque<ScriptedResponse> queue_;
    ScriptedResponse default_;
    std::vector<std::string> requests_;
    std::vector<std::thread> connections_;
    std::vector<int> openFds_;
};

}  // namespace testing_support
