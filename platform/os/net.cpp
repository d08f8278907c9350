// Sockets are non-blocking; every wait is a poll with a deadline, so no peer can hang the caller.
#include "platform/os/net.h"
#include "platform/os/http_head.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>

namespace platform {

namespace {

std::mutex limitsLock;
NetLimits limits;

using Clock = std::chrono::steady_clock;

int MsUntil(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 1 << 30));
}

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

// How a socket waits: at most IdleMs of silence at a time, never past the deadline, and asking the
// interrupt (when there is one) at least every kInterruptStepMs.
struct Waiting {
    int IdleMs = 0;
    Clock::time_point Deadline;
    std::function<bool()> Interrupt;
    Clock::time_point LastAsked{};  // when the interrupt was last asked
};

// Asks the interrupt when kInterruptStepMs have passed since it was last asked, however busy or
// quiet the socket is: a peer that trickles a byte at a time never keeps it from being asked.
// True when it says stop.
bool Interrupted(Waiting& w) {
    if (!w.Interrupt) return false;
    const Clock::time_point now = Clock::now();
    if (now - w.LastAsked < std::chrono::milliseconds(kInterruptStepMs)) return false;
    w.LastAsked = now;
    return w.Interrupt();
}

// Waits until the socket is ready for events, at most IdleMs and never past the deadline, asking
// the interrupt between steps of kInterruptStepMs. True when ready.
bool Wait(int fd, short events, Waiting& w) {
    const auto until = std::min(w.Deadline, Clock::now() + std::chrono::milliseconds(std::max(w.IdleMs, 0)));
    for (;;) {
        if (Interrupted(w)) return false;
        int step = MsUntil(until);
        if (w.Interrupt) step = std::min(step, kInterruptStepMs);
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, step);
        if (rc < 0 && errno != EINTR) return false;
        if (rc > 0) return !Interrupted(w);
        if (Clock::now() >= until) return false;
    }
}

// Connects within connectMs; -1 on failure.
int Connect(const std::string& host, const std::string& port, int connectMs, const std::function<bool()>& interrupt) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
    Waiting waiting{connectMs, Clock::now() + std::chrono::milliseconds(connectMs), interrupt};
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
        bool ok = false;
        if (errno == EINPROGRESS) {
            int error = 0;
            socklen_t len = sizeof error;
            ok = Wait(fd, POLLOUT, waiting) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
        }
        if (!ok) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

// Starts connecting to the first address of host and port without waiting; -1 on failure.
int StartConnect(const std::string& host, const std::string& port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
    int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(found);
    return fd;
}

// The connection opened ahead (PrepareHttpConnection): where to, and its socket (-1: none).
std::mutex preparedLock;
std::string preparedHostPort;
int preparedFd = -1;

void DropPrepared() {
    if (preparedFd >= 0) ::close(preparedFd);
    preparedFd = -1;
    preparedHostPort.clear();
}

// The connection opened ahead to hostPort, once it is made (waiting for that within connectMs),
// and only while the peer has sent nothing (not even its end); -1 when there is none such. The
// kept one goes either way.
int TakePrepared(const std::string& hostPort, int connectMs, const std::function<bool()>& interrupt) {
    int fd = -1;
    {
        std::lock_guard lock(preparedLock);
        if (preparedHostPort == hostPort) std::swap(fd, preparedFd);
        DropPrepared();
    }
    if (fd < 0) return -1;
    Waiting waiting{connectMs, Clock::now() + std::chrono::milliseconds(connectMs), interrupt};
    int error = 0;
    socklen_t len = sizeof error;
    pollfd quiet{fd, POLLIN, 0};
    if (!Wait(fd, POLLOUT, waiting) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0 ||
        ::poll(&quiet, 1, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Receives into data; 0 at the end of the connection, -1 on an error, a timeout or an interrupt.
long ReceiveSome(int fd, void* data, std::size_t n, Waiting& w) {
    for (;;) {
        ssize_t got = ::recv(fd, data, n, 0);
        if (got >= 0) return long(got);
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        if (!Wait(fd, POLLIN, w)) return -1;
    }
}

bool SendAll(int fd, const void* data, std::size_t n, Waiting& w) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
            if (!Wait(fd, POLLOUT, w)) return false;
            continue;
        }
        p += sent;
        n -= std::size_t(sent);
    }
    return true;
}

Clock::time_point Forever() { return Clock::now() + std::chrono::hours(24 * 365); }

// A socket read through a buffer: Refill brings the next bytes (none at the end of the stream).
class SocketStream : public Stream {
public:
    ~SocketStream() override { Close(); }

    std::size_t Read(void* data, std::size_t n) override {
        auto* out = static_cast<std::uint8_t*>(data);
        std::size_t done = 0;
        while (done < n && Fill()) done += CopyOut(out + done, n - done);
        return done;
    }
    std::size_t ReadSome(void* data, std::size_t n) override {
        return n > 0 && Fill() ? CopyOut(static_cast<std::uint8_t*>(data), n) : 0;
    }
    bool Eof() override { return !Fill(); }
    bool Close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return true;
    }

protected:
    // Receives into the emptied buffer; false at the end of the stream.
    virtual bool Refill() = 0;
    // Moves up to n buffered bytes out.
    std::size_t CopyOut(std::uint8_t* out, std::size_t n) {
        const std::size_t take = std::min(n, buffer_.size() - head_);
        std::memcpy(out, buffer_.data() + head_, take);
        head_ += take;
        return take;
    }
    // True when at least one unread byte is buffered.
    bool Fill() {
        if (head_ < buffer_.size()) return true;
        head_ = 0;
        buffer_.clear();
        return Refill() && head_ < buffer_.size();
    }

    int fd_ = -1;
    Waiting waiting_;
    std::vector<std::uint8_t> buffer_;
    std::size_t head_ = 0;
};

class TcpStream final : public SocketStream {
public:
    TcpStream(int fd, const NetLimits& limits) {
        fd_ = fd;
        waiting_ = {limits.IdleMs, Forever(), limits.Interrupt};
    }

    std::size_t Write(const void* data, std::size_t n) override {
        if (fd_ < 0 || !SendAll(fd_, data, n, waiting_)) return 0;
        return n;
    }

private:
    bool Refill() override {
        if (fd_ < 0 || ended_) return false;
        buffer_.resize(16384);
        long got = ReceiveSome(fd_, buffer_.data(), buffer_.size(), waiting_);
        buffer_.resize(std::size_t(std::max(got, 0L)));
        if (got <= 0) ended_ = true;
        return got > 0;
    }

    bool ended_ = false;
};

std::string Lower(std::string_view s) {
    std::string lower(s);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

}  // namespace

// The head ends at its first blank line, its lines ended by CR LF or by LF alone: whichever of
// "\r\n\r\n" and "\n\n" comes first (the body may hold the other). Only the new bytes and the three
// before them are searched, so a head that arrives a byte at a time costs no more than one that
// arrives whole, and the limit counts the bytes up to the blank line's end, however they arrived.
HttpResponseHead::State HttpResponseHead::Add(const char* data, std::size_t size) {
    if (state_ != State::More) return state_;
    const std::size_t from = bytes_.size() < 3 ? 0 : bytes_.size() - 3;
    bytes_.append(data, size);
    const std::size_t crlf = bytes_.find("\r\n\r\n", from), lf = bytes_.find("\n\n", from);
    if (crlf == std::string::npos && lf == std::string::npos) {
        if (bytes_.size() >= kMaxBytes) state_ = State::TooLong;  // a blank line still to come would end beyond
        return state_;
    }
    headersEnd_ = std::min(crlf, lf);
    bodyStart_ = headersEnd_ + (headersEnd_ == crlf ? 4 : 2);
    if (bodyStart_ > kMaxBytes) return state_ = State::TooLong;
    state_ = State::Done;
    Read();
    return state_;
}

void HttpResponseHead::Read() {
    const std::string_view headers = Headers();
    if (headers.rfind("HTTP/", 0) == 0) {
        std::size_t sp = headers.find(' ');
        if (sp != std::string::npos && sp + 4 <= headers.size())
            std::from_chars(headers.data() + sp + 1, headers.data() + sp + 4, status_);
    }
    const std::string lower = Lower(headers);
    if (std::size_t p = lower.find("\ncontent-length:"); p != std::string::npos) {
        std::size_t v = p + 16;
        while (v < lower.size() && (lower[v] == ' ' || lower[v] == '\t')) ++v;
        long long n = -1;
        auto [end, ec] = std::from_chars(lower.data() + v, lower.data() + lower.size(), n);
        if (ec == std::errc() && n >= 0) length_ = n;
    }
}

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
    int fd = Connect(host, port, l.ConnectMs, l.Interrupt);
    if (fd < 0) return nullptr;
    return std::make_shared<TcpStream>(fd, l);
}

namespace {

// The milliseconds a body of this many bytes may take at the floor rate (none without a rate).
long long BodyAllowanceMs(std::size_t bytes, int bytesPerSecond) {
    if (bytesPerSecond <= 0) return 0;
    return (long long)std::min(double(bytes) * 1000.0 / bytesPerSecond, 1e12);
}

// A request path goes into the request line as it is: it must already be encoded (no blank,
// control character or byte outside ASCII, which would end or break the line).
bool PlainRequestPath(const std::string& path) {
    for (unsigned char c : path)
        if (c <= 32 || c >= 127) return false;
    return true;
}

// An HTTP/1.0 GET whose body is read from the socket as the caller asks for it. The open sends the
// request and reads the headers (bounded by TotalMs); the body then arrives in Read, each wait
// bounded by the idle time and the whole by TotalMs plus the body's allowance at the floor rate,
// never beyond Content-Length nor MaxBody. A body that breaks a limit or is cut short ends early
// and marks the stream failed.
class HttpStream final : public SocketStream {
public:
    // Connects and reads the headers; the error text is empty on success.
    std::string Open(const std::string& url) {
        std::size_t slash = url.find('/');
        std::string hostPort = url.substr(0, slash);
        std::string path = slash == std::string::npos ? "/" : url.substr(slash);
        std::string host, port;
        if (!ParseHostPort(hostPort, host, port) || !PlainRequestPath(path)) return "bad address " + url;
        NetLimits l = GetNetLimits();
        maxBody_ = l.MaxBody;
        const Clock::time_point start = Clock::now();
        waiting_ = {l.IdleMs, start + std::chrono::milliseconds(l.TotalMs), l.Interrupt};
        // A connection opened ahead serves when it is still open; should the peer have closed it
        // after all (nothing came back for the request), the request goes again on a fresh one.
        fd_ = TakePrepared(hostPort, l.ConnectMs, l.Interrupt);
        bool ahead = fd_ >= 0;
        if (!ahead) fd_ = Connect(host, port, l.ConnectMs, l.Interrupt);
        if (fd_ < 0) return "cannot connect to " + hostPort;
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: " + hostPort + "\r\nConnection: close\r\n\r\n";
        HttpResponseHead head;
        char chunk[16384];
        bool sent = SendAll(fd_, request.data(), request.size(), waiting_);
        while (head.Current() == HttpResponseHead::State::More) {
            errno = 0;
            const long got = sent ? ReceiveSome(fd_, chunk, sizeof chunk, waiting_) : -1;
            if (ahead && head.Taken() == 0 && (!sent || got == 0 || (got < 0 && errno == ECONNRESET))) {
                ahead = false;
                Close();
                fd_ = Connect(host, port, l.ConnectMs, l.Interrupt);
                if (fd_ < 0) return "cannot connect to " + hostPort;
                sent = SendAll(fd_, request.data(), request.size(), waiting_);
                continue;
            }
            if (!sent) return "cannot send the request";
            if (got <= 0)
                return got == 0 ? "connection closed before the headers ended" : "timed out waiting for headers";
            if (head.Add(chunk, std::size_t(got)) == HttpResponseHead::State::TooLong) return "headers too long";
        }
        status_ = head.Status();
        if (status_ != 200) return "status " + std::to_string(status_);
        length_ = head.Length();
        if (length_ >= 0 && std::size_t(length_) > maxBody_)
            return "body of " + std::to_string(length_) + " bytes is over the limit";
        const std::size_t expected = length_ >= 0 ? std::size_t(length_) : maxBody_;
        waiting_.Deadline = start + std::chrono::milliseconds(l.TotalMs) +
                            std::chrono::milliseconds(BodyAllowanceMs(expected, l.MinBytesPerSecond));
        buffer_.assign(head.Rest().begin(), head.Rest().end());
        Take(buffer_.size());
        return "";
    }

    int Status() const { return status_; }
    bool Complete() const { return ended_ && !failed_ && head_ == buffer_.size(); }

    std::size_t Write(const void*, std::size_t) override { return 0; }
    std::int64_t Size() override { return length_; }

private:
    // Counts bytes as they come off the socket; past the declared length or the cap the body is
    // cut there and the stream fails.
    void Take(std::size_t got) {
        received_ += got;
        if (length_ >= 0 && received_ >= std::size_t(length_)) {
            buffer_.resize(buffer_.size() - (received_ - std::size_t(length_)));  // a server that says more
            received_ = std::size_t(length_);
            Finish(false);
        } else if (received_ > maxBody_) {
            buffer_.resize(buffer_.size() - (received_ - maxBody_));
            received_ = maxBody_;
            Finish(true);
        }
    }
    void Finish(bool failed) {
        ended_ = true;
        failed_ = failed_ || failed;
        Close();
    }
    bool Refill() override {
        if (ended_ || fd_ < 0) return false;
        buffer_.resize(65536);
        long got = ReceiveSome(fd_, buffer_.data(), buffer_.size(), waiting_);
        buffer_.resize(std::size_t(std::max(got, 0L)));
        if (got < 0)
            Finish(true);  // stalled or broken
        else if (got == 0)
            Finish(length_ >= 0 && received_ < std::size_t(length_));  // cut short
        else
            Take(std::size_t(got));
        return !buffer_.empty();
    }

    std::size_t maxBody_ = 0;
    int status_ = 0;
    long long length_ = -1;
    std::size_t received_ = 0;
    bool ended_ = false, failed_ = false;
};

}  // namespace

HttpResult HttpGet(const std::string& url) {
    HttpResult result;
    HttpStream stream;
    result.Error = stream.Open(url);
    result.Status = stream.Status();
    if (!result.Error.empty()) return result;
    auto body = CreateBank();
    // Grown as data arrives: a stated length is no reason to allocate before the bytes are here.
    std::uint8_t chunk[65536];
    while (std::size_t got = stream.Read(chunk, sizeof chunk)) body->insert(body->end(), chunk, chunk + got);
    if (!stream.Complete()) {
        result.Error = "the body did not arrive whole";
        return result;
    }
    result.Body = body;
    return result;
}

void PrepareHttpConnection(const std::string& url) {
    const std::string hostPort = url.substr(0, url.find('/'));
    std::string host, port;
    {
        std::lock_guard lock(preparedLock);
        DropPrepared();
    }
    if (url.empty() || !ParseHostPort(hostPort, host, port)) return;
    const int fd = StartConnect(host, port);  // the name is looked up outside the lock
    if (fd < 0) return;
    std::lock_guard lock(preparedLock);
    DropPrepared();
    preparedFd = fd;
    preparedHostPort = hostPort;
}

StreamPtr OpenHttpStream(const std::string& url) {
    auto stream = std::make_shared<HttpStream>();
    return stream->Open(url).empty() ? stream : nullptr;
}

}  // namespace platform
