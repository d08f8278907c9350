// A loopback HTTP server for tests: binds 127.0.0.1 on a free port, serves each connection on its
// own thread, and answers per path as scripted (the request's path percent-decoded, as web servers
// do, so a route is the file's plain name). Unscripted paths get 404. Every connection is
// bounded in time (a stalled one is held at most kStallLimitMs, or until the server stops) and the
// server accepts at most kMaxConnections; it stops when it is destroyed.
#pragma once
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class HttpServer {
public:
    struct Request {
        std::string Method;
        std::string Target;  // the path as it stood in the request line
        std::string Path;    // the same with its percent-encoding decoded, as routes are matched
        std::string Host;
    };

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }  // host:port
    std::string Url(const std::string& path) const { return "http::" + Address() + path; }

    // 200 with the body and its Content-Length (HEAD gets the headers only).
    void Serve(const std::string& path, const std::string& body);
    // The given status with a short body.
    void Status(const std::string& path, int status);
    // Announces declaredLength bytes, sends the body (shorter), then closes.
    void Truncated(const std::string& path, const std::string& body, std::size_t declaredLength);
    // Accepts, reads the request and says nothing.
    void Stall(const std::string& path);
    // 200 with size bytes of filler, with or without a Content-Length.
    void Oversized(const std::string& path, std::size_t size, bool declareLength);
    // Sends exactly these bytes, then closes.
    void Raw(const std::string& path, const std::string& response);
    // 200 with the body and its Content-Length, sent chunk bytes at a time with a pause of pauseMs
    // after each: a slow server, whose progress BytesSent reports.
    void Slow(const std::string& path, const std::string& body, std::size_t chunk, int pauseMs);
    // Body bytes sent so far on the path's connections (slow routes only).
    std::size_t BytesSent(const std::string& path) const;

    std::vector<Request> Requests() const;
    // Connections accepted so far.
    int Connections() const { return accepted_; }

    static constexpr int kStallLimitMs = 20000;
    static constexpr int kMaxConnections = 200;

private:
    enum class Kind { Body, Status, Truncated, Stall, Oversized, Raw, Slow };
    struct Route {
        Kind How = Kind::Body;
        std::string Body;
        int Code = 200;
        std::size_t Size = 0;
        bool DeclareLength = true;
        int PauseMs = 0;
    };

    void Accept();
    void Handle(int fd);
    void SetRoute(const std::string& path, Route route);
    bool WaitStop(int fd, int ms);

    int listen_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    mutable std::mutex lock_;
    std::map<std::string, Route> routes_;
    std::vector<Request> requests_;
    std::map<std::string, std::size_t> sent_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

// A loopback port nothing listens on (bound, then closed): connecting to it is refused.
int ClosedPort();

}  // namespace testsupport
