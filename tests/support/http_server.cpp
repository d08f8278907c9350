/*
 * A loopback HTTP server for tests: the constructor binds a free port and starts an acceptor
 * thread, and the acceptor starts one worker per connection, up to kMaxConnections. Each worker
 * reads the request head, records it, and looks up the route for its decoded path under the shared
 * lock, then answers in the way that route's Kind scripts. A pipe serves as the stop signal: every
 * wait polls its read end next to the socket, so the destructor can wake every thread at once, and
 * it then joins them. ClosedPort gives a loopback port that nothing listens on.
 */
#include "tests/support/http_server.h"

#include "tests/support/percent.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace testsupport {

namespace {

// MSG_NOSIGNAL turns a peer that has gone away into a failed send instead of a SIGPIPE that would
// end the test program; an interrupted send is retried, and a zero-byte send counts as failure.
bool SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    return true;
}

std::string Reason(int code) {
    switch (code) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        // Codes without a reason of their own get the word "Status".
        default: return "Status";
    }
}

// HTTP/1.0 ends the response when the connection closes; a negative length leaves Content-Length
// out, so the client has to read until close.
std::string Head(int code, long long length) {
    std::string head =
        "HTTP/1.0 " + std::to_string(code) + " " + Reason(code) + "\r\nContent-Type: application/octet-stream\r\n";
    if (length >= 0) head += "Content-Length: " + std::to_string(length) + "\r\n";
    return head + "\r\n";
}

}  // namespace

HttpServer::HttpServer() {
    if (::pipe(stopPipe_) != 0) throw std::runtime_error("pipe failed");
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Port 0 in addr lets the kernel choose a free port, and getsockname then reads back which one
    // it chose.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 16) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

HttpServer::~HttpServer() {
    stopping_ = true;
    char wake = 1;
    // The byte is never read back, so the pipe stays readable, and every later WaitStop in any
    // thread returns at once.
    ssize_t ignored = ::write(stopPipe_[1], &wake, 1);
    (void)ignored;
    // The acceptor is joined first because it is the only thread that adds to workers_; once it
    // has ended, the list can be walked without the lock.
    acceptor_.join();
    for (std::thread& t : workers_) t.join();
    ::close(listen_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

// True when the server is stopping (or ms passed) before fd became readable.
bool HttpServer::WaitStop(int fd, int ms) {
    pollfd p[2] = {{stopPipe_[0], POLLIN, 0}, {fd, POLLIN, 0}};
    // A negative fd polls the stop pipe alone, which makes this a sleep that can be cut short.
    int rc = ::poll(p, fd >= 0 ? 2 : 1, ms);
    // Timeouts and poll errors also return true, so a caller that needs to tell them apart checks
    // stopping_.
    return rc <= 0 || (p[0].revents & POLLIN);
}

void HttpServer::Accept() {
    for (int served = 0; served < kMaxConnections && !stopping_;) {
        // After a minute with no connection, the loop simply waits again unless the server is
        // stopping.
        if (WaitStop(listen_, 60000)) {
            if (stopping_) break;
            continue;
        }
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++served;
        ++accepted_;
        std::lock_guard guard(lock_);
        workers_.emplace_back([this, fd] { Handle(fd); });
    }
}

void HttpServer::Handle(int fd) {
    // The request: up to the blank line, bounded in size and time.
    std::string request;
    char chunk[4096];
    // The head ends at a CRLF blank line or at a bare LF one, or once 64 KiB has come in; bytes
    // after it are ignored.
    while (request.find("\r\n\r\n") == std::string::npos && request.find("\n\n") == std::string::npos &&
           request.size() < 65536) {
        if (WaitStop(fd, 5000)) {
            ::close(fd);
            return;
        }
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            ::close(fd);
            return;
        }
        request.append(chunk, std::size_t(n));
    }
    Request r;
    std::size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
    // Without two spaces in the request line, Method, Target and Path stay empty, so the lookup
    // uses the empty path.
    if (sp1 != std::string::npos && sp2 != std::string::npos) {
        r.Method = request.substr(0, sp1);
        r.Target = request.substr(sp1 + 1, sp2 - sp1 - 1);
        r.Path = PercentDecoded(r.Target);
    }
    // The match is case-sensitive and needs exactly one space after the colon.
    if (std::size_t h = request.find("\nHost: "); h != std::string::npos)
        r.Host = request.substr(h + 7, request.find_first_of("\r\n", h + 7) - h - 7);
    Route route;
    {
        std::lock_guard guard(lock_);
        requests_.push_back(r);
        auto it = routes_.find(r.Path);
        if (it != routes_.end()) {
            // The route is copied under the lock, so a SetRoute call while a response is being
            // sent does not change that response.
            route = it->second;
        } else {
            route.How = Kind::Status;
            route.Code = 404;
        }
    }
    bool head = r.Method == "HEAD";
    switch (route.How) {
        // HEAD drops the body only here and in Slow; a Status response sends its short body even
        // for HEAD.
        case Kind::Body: SendAll(fd, Head(200, (long long)route.Body.size()) + (head ? "" : route.Body)); break;
        case Kind::Status: {
            std::string body = Reason(route.Code) + "\n";
            SendAll(fd, Head(route.Code, (long long)body.size()) + body);
            break;
        }
        case Kind::Truncated: SendAll(fd, Head(200, (long long)route.Size) + route.Body); break;
        // No response at all: the worker sleeps until the limit runs out or the server stops, then
        // closes.
        case Kind::Stall: WaitStop(-1, kStallLimitMs); break;
        case Kind::Oversized: {
            if (!SendAll(fd, Head(200, route.DeclareLength ? (long long)route.Size : -1))) break;
            std::string filler(65536, 'x');
            for (std::size_t sent = 0; sent < route.Size && !stopping_;) {
                // For example a size of 100000 goes out as 65536 bytes, then 34464.
                std::size_t n = std::min(filler.size(), route.Size - sent);
                if (!SendAll(fd, filler.substr(0, n))) break;  // the client gave up
                sent += n;
            }
            break;
        }
        case Kind::Raw: SendAll(fd, route.Body); break;
        case Kind::Slow: {
            if (!SendAll(fd, Head(200, (long long)route.Body.size()))) break;
            for (std::size_t at = 0; at < route.Body.size() && !head;) {
                std::size_t n = std::min(route.Size, route.Body.size() - at);
                if (!SendAll(fd, route.Body.substr(at, n))) break;  // the client gave up
                at += n;
                {
                    std::lock_guard guard(lock_);
                    sent_[r.Path] += n;
                }
                // The pause comes only between chunks, and a pause that times out is not a stop;
                // for example 10 bytes in chunks of 4 go out as 4, 4 and 2, with a pause after
                // each of the first two.
                if (at < route.Body.size() && WaitStop(-1, route.PauseMs) && stopping_) break;
            }
            break;
        }
    }
    ::close(fd);
}

void HttpServer::SetRoute(const std::string& path, Route route) {
    std::lock_guard guard(lock_);
    routes_[path] = std::move(route);
}

void HttpServer::Serve(const std::string& path, const std::string& body) {
    Route r;
    r.Body = body;
    SetRoute(path, r);
}

void HttpServer::Status(const std::string& path, int status) {
    Route r;
    r.How = Kind::Status;
    r.Code = status;
    SetRoute(path, r);
}

void HttpServer::Truncated(const std::string& path, const std::string& body, std::size_t declaredLength) {
    Route r;
    r.How = Kind::Truncated;
    r.Body = body;
    r.Size = declaredLength;
    SetRoute(path, r);
}

void HttpServer::Stall(const std::string& path) {
    Route r;
    r.How = Kind::Stall;
    SetRoute(path, r);
}

void HttpServer::Oversized(const std::string& path, std::size_t size, bool declareLength) {
    Route r;
    r.How = Kind::Oversized;
    r.Size = size;
    r.DeclareLength = declareLength;
    SetRoute(path, r);
}

void HttpServer::Raw(const std::string& path, const std::string& response) {
    Route r;
    r.How = Kind::Raw;
    r.Body = response;
    SetRoute(path, r);
}

void HttpServer::Slow(const std::string& path, const std::string& body, std::size_t chunk, int pauseMs) {
    Route r;
    r.How = Kind::Slow;
    r.Body = body;
    // A chunk of 0 is raised to 1 so that the sending loop always moves on.
    r.Size = std::max<std::size_t>(chunk, 1);
    r.PauseMs = pauseMs;
    SetRoute(path, r);
}

std::size_t HttpServer::BytesSent(const std::string& path) const {
    std::lock_guard guard(lock_);
    auto it = sent_.find(path);
    return it == sent_.end() ? 0 : it->second;
}

std::vector<HttpServer::Request> HttpServer::Requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}

int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The socket is bound but never listens, so once it is closed, connecting to its port is
    // refused.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("cannot bind 127.0.0.1");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace testsupport
