/*
 * Serves scripted HTTP answers from background threads. AcceptLoop waits on the listening socket
 * and a wake pipe and hands each connection to a thread running Serve, which reads one request,
 * records it, takes a response and acts on it after its delay. mutex_ guards the script, the
 * recorded requests, the open sockets and stopping_; changed_ signals both an arriving request and
 * the stop. Stop must wake threads blocked in poll, recv or a delay before it can join them.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace testing_support {

namespace {

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// Binds a TCP socket to 127.0.0.1 on an ephemeral port; returns the socket and its port.
std::pair<int, int> BindLoopback() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket() failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reports in network byte
    // order.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind() on loopback failed");
    }
    return {fd, ntohs(addr.sin_port)};
}

void SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Reads until the end of the request head; the target of the request line, or empty when the
// client went away first.
std::string ReadRequestTarget(int fd) {
    std::string head;
    char buffer[2048];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return {};
        head.append(buffer, static_cast<std::size_t>(n));
    }
    // GET /a?b=1 HTTP/1.1 yields /a?b=1. Without a space, first + 1 wraps to 0 and the check below
    // returns empty.
    auto first = head.find(' ');
    auto second = head.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return {};
    return head.substr(first + 1, second - first - 1);
}

std::string Render(const ScriptedResponse& r) {
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
    out += "Content-Type: " + r.contentType + "\r\nConnection: close\r\n";
    if (!r.chunked) {
        out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n" + r.body;
        return out;
    }
    out += "Transfer-Encoding: chunked\r\n\r\n";
    constexpr std::size_t kChunk = 4096;
    // A body of 5000 bytes goes out as pieces of 4096 and 904, with the hexadecimal sizes 1000 and
    // 388. An empty body leaves just the closing zero chunk.
    for (std::size_t at = 0; at < r.body.size(); at += kChunk) {
        std::string_view piece = std::string_view(r.body).substr(at, kChunk);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size;
        out += piece;
        out += "\r\n";
    }
    out += "0\r\n\r\n";
    return out;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() : default_(ScriptedResponse::Status(404, "not scripted")) {
    auto [fd, port] = BindLoopback();
    listenFd_ = fd;
    port_ = port;
    if (::listen(listenFd_, 64) != 0 || ::pipe2(wakePipe_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("listen() on loopback failed");
    }
    // Started last, because the loop uses the listening socket and the pipe at once.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackHttpServer::Push(ScriptedResponse response) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(response));
}

void LoopbackHttpServer::SetDefault(ScriptedResponse response) {
    std::lock_guard lock(mutex_);
    default_ = std::move(response);
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int LoopbackHttpServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(requests_.size());
}

bool LoopbackHttpServer::WaitForRequests(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The wait releases mutex_, so Serve can record requests meanwhile.
    return changed_.wait_for(lock, timeout, [&] { return static_cast<int>(requests_.size()) >= count; });
}

void LoopbackHttpServer::Stop() {
    {
        // The lock ends with this block: connection threads need mutex_ to finish, so holding it
        // during the joins would deadlock.
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        // Wakes connection threads blocked in recv(); each closes its own socket.
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
    }
    changed_.notify_all();
    char wake = 1;
    // Ends the accept loop's poll, which has no time-out.
    [[maybe_unused]] ssize_t ignored = ::write(wakePipe_[1], &wake, 1);
    acceptThread_.join();
    ::close(listenFd_);
    // No new connection threads start once the accept loop has ended.
    for (std::thread& t : connections_) t.join();
    connections_.clear();
}

std::string LoopbackHttpServer::RefusedUrl(std::string_view path) {
    // A port that was just bound and released without listening has nobody behind it.
    auto [fd, port] = BindLoopback();
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

void LoopbackHttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents != 0) return;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Stop may have run its shutdown pass between poll and this lock; a socket added now would
        // miss it, and joining its thread could hang.
        if (stopping_) {
            ::close(fd);
            return;
        }
        openFds_.push_back(fd);
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

void LoopbackHttpServer::Serve(int fd) {
    std::string target = ReadRequestTarget(fd);
    ScriptedResponse response;
    // A client that left early is not recorded and uses up no scripted response.
    bool haveRequest = !target.empty();
    if (haveRequest) {
        std::lock_guard lock(mutex_);
        requests_.push_back(target);
        if (!queue_.empty()) {
            response = std::move(queue_.front());
            queue_.pop_front();
        } else {
            response = default_;
        }
    }
    changed_.notify_all();
    if (haveRequest && Sleep(response.delay)) {
        if (response.kind == ScriptedResponse::Kind::Answer) SendAll(fd, Render(response));
        // Keeps the connection open and mute until Stop cuts the wait short.
        if (response.kind == ScriptedResponse::Kind::Silent) Sleep(std::chrono::hours(24));
    }
    std::lock_guard lock(mutex_);
    // Erased and closed under one lock, so Stop cannot shut down a descriptor number that has
    // already been closed and reused.
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    ::close(fd);
}

bool LoopbackHttpServer::Sleep(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    // Arriving requests also signal changed_; the predicate makes the wait go on unless the server
    // is stopping.
    return !changed_.wait_for(lock, d, [&] { return stopping_; });
}

}  // namespace testing_support
