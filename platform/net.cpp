// Sockets are non-blocking; every wait is a poll with a deadline, so no peer can hang the caller.
#include "platform/net.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <charconv>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Guards limits. Each request copies the limits once under this lock, so a later SetNetLimits does
// not change a request already under way.
std::mutex limitsLock;
NetLimits limits;

using Clock = std::chrono::steady_clock;

// Milliseconds left, as a poll timeout: a passed deadline gives 0, so poll returns at once, and
// the upper clamp of 2^30 keeps Forever's year-long deadline within int.
int MsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 1 << 30));
}

// Port 80 when none is given. Example: "[::1]:8080" gives host "::1" and port "8080". "h:80x" and
// "h:0" fail, because the whole port must be digits from 1 to 65535.
bool ParseHostPort(const std::string& text, std::string& host, std::string& port) {
    host = text;
    port = "80";
    if (!text.empty() && text[0] == '[') {
        std::size_t close = text.find(']');
        if (close == std::string::npos) return false;
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return false;
            port = text.substr(close + 2);
        }
    } else if (std::size_t colon = text.rfind(':'); colon != std::string::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    int value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    return !host.empty() && ec == std::errc() && end == port.data() + port.size() && value > 0 && value < 65536;
}

// Connects within connectMs; -1 on failure.
int Connect(const std::string& host, const std::string& port, int connectMs) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
    // One deadline covers every address tried, so a host with many unreachable addresses still
    // fails within connectMs. Once it has passed, later polls return at once.
    auto deadline = Clock::now() + std::chrono::milliseconds(connectMs);
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
        bool ok = false;
        if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t len = sizeof error;
            // Writability says only that the attempt ended; SO_ERROR tells a connection from a
            // refusal.
            ok = ::poll(&p, 1, MsUntil(deadline)) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 &&
                 error == 0;
        }
        if (!ok) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

// Waits for the socket until the earlier of the idle and the total deadline. True when ready.
bool WaitFor(int fd, short events, int idleMs, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        // Example: idleMs 5000 with 1200 ms left waits 1200 ms. A timeout (0) and an error (-1)
        // both give false.
        int rc = ::poll(&p, 1, std::min(idleMs, MsUntil(deadline)));
        if (rc < 0 && errno == EINTR) continue;
        return rc == 1;
    }
}

// Receives into data; 0 at the end of the connection, -1 on an error or a timeout.
long ReceiveSome(int fd, void* data, std::size_t n, int idleMs, Clock::time_point deadline) {
    // The socket is non-blocking, so recv reports EAGAIN when nothing has arrived. Only then is
    // the socket waited for, and recv is tried again.
    for (;;) {
        ssize_t got = ::recv(fd, data, n, 0);
        if (got >= 0) return long(got);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        if (!WaitFor(fd, POLLIN, idleMs, deadline)) return -1;
    }
}

// Loops because send may take only part of the buffer. MSG_NOSIGNAL turns a send to a closed peer
// into an EPIPE error instead of a SIGPIPE signal.
bool SendAll(int fd, const void* data, std::size_t n, int idleMs, Clock::time_point deadline) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
            if (!WaitFor(fd, POLLOUT, idleMs, deadline)) return false;
            continue;
        }
        p += sent;
        n -= std::size_t(sent);
    }
    return true;
}

// Deadline for stream calls that are bounded only by the idle wait; MsUntil clamps it for poll.
Clock::time_point Forever() { return Clock::now() + std::chrono::hours(24 * 365); }

// Reads go through a 16 KiB buffer that Fill refills, and writes go straight to the socket. Each
// wait is bounded by the idle time alone.
class TcpStream final : public Stream {
public:
    TcpStream(int fd, int idleMs) : fd_(fd), idleMs_(idleMs) {}
    ~TcpStream() override { Close(); }

    // Returns fewer than n bytes only when the connection ended, failed or stayed idle past
    // idleMs_. The caller cannot tell these apart.
    std::size_t Read(void* data, std::size_t n) override {
        auto* out = static_cast<std::uint8_t*>(data);
        std::size_t done = 0;
        while (done < n && Fill()) {
            std::size_t take = std::min(n - done, buffer_.size() - head_);
            std::memcpy(out + done, buffer_.data() + head_, take);
            head_ += take;
            done += take;
        }
        return done;
    }
    std::size_t Write(const void* data, std::size_t n) override {
        if (fd_ < 0 || !SendAll(fd_, data, n, idleMs_, Forever())) return 0;
        return n;
    }
    bool Eof() override { return !Fill(); }
    bool Close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return true;
    }

private:
    // True when at least one unread byte is buffered.
    bool Fill() {
        if (head_ < buffer_.size()) return true;
        if (fd_ < 0 || ended_) return false;
        // The buffer grows to a full chunk for recv, then shrinks to what arrived, so size()
        // always marks the end of valid bytes.
        buffer_.resize(16384);
        head_ = 0;
        long got = ReceiveSome(fd_, buffer_.data(), buffer_.size(), idleMs_, Forever());
        buffer_.resize(std::size_t(std::max(got, 0L)));
        // A timeout or error also counts as the end, so later calls never wait on this socket
        // again.
        if (got <= 0) ended_ = true;
        return got > 0;
    }

    int fd_;
    int idleMs_;
    bool ended_ = false;
    std::vector<std::uint8_t> buffer_;
    std::size_t head_ = 0;
};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

}  // namespace

NetLimits GetNetLimits() {
    std::lock_guard lock(limitsLock);
    return limits;
}

void SetNetLimits(const NetLimits& value) {
    std::lock_guard lock(limitsLock);
    limits = value;
}

StreamPtr OpenTcpStream(const std::string& hostPort) {
    std::string host, port;
    if (!ParseHostPort(hostPort, host, port)) return nullptr;
    NetLimits l = GetNetLimits();
    int fd = Connect(host, port, l.ConnectMs);
    if (fd < 0) return nullptr;
    return std::make_shared<TcpStream>(fd, l.IdleMs);
}

// url is "host[:port]/path" with no scheme. Only status 200 gives a Body. Every other outcome sets
// Error, and Status is set once the headers arrived.
HttpResult HttpGet(const std::string& url) {
    HttpResult result;
    std::size_t slash = url.find('/');
    std::string hostPort = url.substr(0, slash);
    std::string path = slash == std::string::npos ? "/" : url.substr(slash);
    std::string host, port;
    if (!ParseHostPort(hostPort, host, port)) {
        result.Error = "bad address " + url;
        return result;
    }
    NetLimits l = GetNetLimits();
    // The total deadline starts before connecting, yet the connect is bounded by ConnectMs alone.
    // Each later send and receive is bounded by both IdleMs and this deadline.
    auto deadline = Clock::now() + std::chrono::milliseconds(l.TotalMs);
    int fd = Connect(host, port, l.ConnectMs);
    if (fd < 0) {
        result.Error = "cannot connect to " + hostPort;
        return result;
    }
    // Connection: close lets a body without Content-Length end when the server closes the
    // connection.
    std::string request = "GET " + path + " HTTP/1.0\r\nHost: " + hostPort + "\r\nConnection: close\r\n\r\n";
    if (!SendAll(fd, request.data(), request.size(), l.IdleMs, deadline)) {
        ::close(fd);
        result.Error = "cannot send the request";
        return result;
    }

    // Headers first (bounded), then the body into a bank that never passes MaxBody.
    constexpr std::size_t maxHeader = 65536;
    std::string head;
    std::size_t headerEnd = std::string::npos, bodyStart = 0;
    char chunk[16384];
    while (headerEnd == std::string::npos) {
        long got = ReceiveSome(fd, chunk, sizeof chunk, l.IdleMs, deadline);
        if (got <= 0) {
            ::close(fd);
            result.Error = got == 0 ? "connection closed before the headers ended" : "timed out waiting for headers";
            return result;
        }
        head.append(chunk, std::size_t(got));
        // Bare "\n\n" line ends are accepted too. head can already hold the first body bytes, and
        // bodyStart keeps them.
        if (std::size_t p = head.find("\r\n\r\n"); p != std::string::npos) headerEnd = p, bodyStart = p + 4;
        else if (std::size_t q = head.find("\n\n"); q != std::string::npos) headerEnd = q, bodyStart = q + 2;
        else if (head.size() > maxHeader) {
            ::close(fd);
            result.Error = "headers too long";
            return result;
        }
    }
    std::string headers = head.substr(0, headerEnd);
    int status = 0;
    // Example: in "HTTP/1.1 200 OK" the first space is at 8, so characters 9 to 11 give 200. A
    // line not starting with "HTTP/" leaves status 0, which is reported as an error.
    if (headers.rfind("HTTP/", 0) == 0) {
        std::size_t sp = headers.find(' ');
        if (sp != std::string::npos && sp + 4 <= headers.size())
            std::from_chars(headers.data() + sp + 1, headers.data() + sp + 4, status);
    }
    result.Status = status;
    if (status != 200) {
        ::close(fd);
        result.Error = "status " + std::to_string(status);
        return result;
    }
    long long contentLength = -1;
    // Lowering finds "Content-Length" in any case. The leading "\n" only matches at the start of a
    // line, and 16 is the length of "\ncontent-length:".
    std::string lower = Lower(headers);
    if (std::size_t p = lower.find("\ncontent-length:"); p != std::string::npos) {
        std::size_t v = p + 16;
        while (v < lower.size() && (lower[v] == ' ' || lower[v] == '\t')) ++v;
        long long n = -1;
        auto [end, ec] = std::from_chars(lower.data() + v, lower.data() + lower.size(), n);
        // A missing, negative or unreadable value leaves -1, and the body is then read until the
        // close.
        if (ec == std::errc() && n >= 0) contentLength = n;
    }
    if (contentLength >= 0 && std::size_t(contentLength) > l.MaxBody) {
        ::close(fd);
        result.Error = "body of " + std::to_string(contentLength) + " bytes is over the limit";
        return result;
    }
    auto body = CreateBank();
    body->assign(head.begin() + long(bodyStart), head.end());
    for (;;) {
        if (contentLength >= 0 && body->size() >= std::size_t(contentLength)) break;
        // Without a length, the loop stops at most one chunk past MaxBody, and the check after the
        // loop reports it.
        if (body->size() > l.MaxBody) break;
        long got = ReceiveSome(fd, chunk, sizeof chunk, l.IdleMs, deadline);
        if (got < 0) {
            ::close(fd);
            result.Error = "timed out reading the body";
            return result;
        }
        if (got == 0) break;
        body->insert(body->end(), chunk, chunk + got);
    }
    ::close(fd);
    if (contentLength >= 0) {
        if (body->size() < std::size_t(contentLength)) {
            result.Error = "body truncated";
            return result;
        }
        body->resize(std::size_t(contentLength));
    }
    if (body->size() > l.MaxBody) {
        result.Error = "body over the limit";
        return result;
    }
    result.Body = body;
    return result;
}

StreamPtr OpenHttpStream(const std::string& url) {
    HttpResult r = HttpGet(url);
    if (!r.Body) return nullptr;
    return CreateBankStream(r.Body);
}

}  // namespace platform
