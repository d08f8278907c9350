// HTTP and TCP streams against the loopback test server: every failure mode gives its documented
// result (no stream) within the limits, never a hang.
#include "platform/bank.h"
#include "platform/os/http_head.h"
#include "platform/os/net.h"
#include "platform/stream.h"
#include "tests/support/http_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

class Http : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = GetNetLimits();
        NetLimits l;
        l.ConnectMs = 2000;
        l.IdleMs = 300;
        l.TotalMs = 5000;
        l.MaxBody = 1 << 20;
        SetNetLimits(l);
    }
    void TearDown() override { SetNetLimits(saved_); }

    testsupport::HttpServer server_;
    NetLimits saved_;
};

std::string Text(const Bank& bank) { return std::string(bank.begin(), bank.end()); }

}  // namespace

TEST_F(Http, A200BodyArrivesWholeAfterAnHttp10GetWithHost) {
    std::string body = "line 1\r\nline 2\n";
    body.push_back('\0');
    body += "binary";
    server_.Serve("/updates/launcher.dat", body);
    StreamPtr s = OpenStream(server_.Url("/updates/launcher.dat"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Size(), std::int64_t(body.size()));
    EXPECT_EQ(s->ReadLine(), "line 1");
    BankPtr bank = LoadBank(server_.Url("/updates/launcher.dat"));
    ASSERT_TRUE(bank);
    EXPECT_EQ(Text(*bank), body);

    auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Method, "GET");
    EXPECT_EQ(requests[0].Path, "/updates/launcher.dat");
    EXPECT_EQ(requests[0].Host, server_.Address());
}

// The connection opened ahead carries the next request to its host and port; preparing nothing
// lets it go.
TEST_F(Http, AConnectionOpenedAheadCarriesTheNextRequest) {
    server_.Serve("/a", "first");
    server_.Serve("/b", "second");
    StreamPtr a = OpenStream(server_.Url("/a"));
    ASSERT_TRUE(a);
    PrepareStream(server_.Url("/b"));
    EXPECT_EQ(a->ReadLine(), "first");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server_.Connections() < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(server_.Connections(), 2) << "the connection ahead was not made";
    EXPECT_EQ(server_.Requests().size(), 1u) << "nothing is asked for on it before the open";

    BankPtr b = LoadBank(server_.Url("/b"));
    ASSERT_TRUE(b);
    EXPECT_EQ(Text(*b), "second");
    EXPECT_EQ(server_.Connections(), 2);

    PrepareStream(server_.Url("/a"));
    PrepareStream("");
    BankPtr again = LoadBank(server_.Url("/a"));
    ASSERT_TRUE(again);
    EXPECT_EQ(Text(*again), "first");
    EXPECT_EQ(server_.Requests().size(), 3u);
}

// A peer that reads the request on the connection opened ahead and closes it without a word: the
// request goes again on a fresh connection.
TEST_F(Http, ARequestThePeerDroppedOnAConnectionOpenedAheadGoesAgain) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const std::string url = "http::127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";
    // Each wait of the peer is bounded, so a client that gives up early never leaves it waiting.
    auto next = [listener] {
        pollfd p{listener, POLLIN, 0};
        return ::poll(&p, 1, 5000) == 1 ? ::accept(listener, nullptr, nullptr) : -1;
    };
    std::thread peer([next] {
        char request[4096];
        const int first = next();
        if (first < 0) return;
        if (::recv(first, request, sizeof request, 0) < 0) {
        }
        ::close(first);
        const int second = next();
        if (second < 0) return;
        if (::recv(second, request, sizeof request, 0) < 0) {
        }
        const std::string answer = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nagain";
        if (::send(second, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) {
        }
        ::close(second);
    });
    PrepareStream(url);
    BankPtr bank = LoadBank(url);
    peer.join();
    ::close(listener);
    ASSERT_TRUE(bank);
    EXPECT_EQ(Text(*bank), "again");
}

TEST_F(Http, FailuresGiveNoBody) {
    server_.Status("/missing", 404);
    server_.Status("/error", 500);
    server_.Truncated("/truncated", "only part", 1000);
    server_.Stall("/stalled");
    server_.Oversized("/big-declared", (1 << 20) + 1, true);
    server_.Oversized("/big-undeclared", (1 << 20) + 70000, false);
    server_.Raw("/garbage", "this is not HTTP at all\r\n\r\nbody");
    server_.Raw("/no-headers-end", "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n");

    struct Case {
        const char* Path;
        int Status;
        bool Opens;               // the stream opens and its body then ends early
        std::size_t StreamBytes;  // what the stream gives before it ends
    } cases[] = {{"/missing", 404, false, 0}, {"/error", 500, false, 0},        {"/truncated", 200, true, 9},
                 {"/stalled", 0, false, 0},   {"/big-declared", 200, false, 0}, {"/big-undeclared", 200, true, 1 << 20},
                 {"/garbage", 0, false, 0},   {"/no-headers-end", 0, false, 0}, {"/unscripted", 404, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        HttpResult r = HttpGet(server_.Address() + c.Path);
        EXPECT_FALSE(r.Body);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_FALSE(r.Error.empty());
        EXPECT_FALSE(LoadBank(server_.Url(c.Path)));
        StreamPtr s = OpenStream(server_.Url(c.Path));
        EXPECT_EQ(bool(s), c.Opens);
        if (!s) continue;
        std::vector<std::uint8_t> chunk(70000);
        std::size_t total = 0;
        while (std::size_t got = s->Read(chunk.data(), chunk.size())) total += got;
        EXPECT_EQ(total, c.StreamBytes);
        EXPECT_TRUE(s->Eof());
    }
}

TEST_F(Http, TheStreamGivesTheBodyAsItArrives) {
    // The first bytes can be read while the server still holds back the rest of the body.
    server_.Slow("/slow", std::string(50000, 's'), 1000, 5);
    StreamPtr s = OpenStream(server_.Url("/slow"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Size(), 50000);
    std::uint8_t first[1000];
    EXPECT_EQ(s->Read(first, sizeof first), sizeof first);
    EXPECT_LT(server_.BytesSent("/slow"), 50000u);
    std::size_t total = sizeof first;
    while (std::size_t got = s->Read(first, sizeof first)) total += got;
    EXPECT_EQ(total, 50000u);
}

// The head ends at its first blank line, whichever way its lines end: a body may hold either end.
TEST_F(Http, TheBodyStartsAfterTheFirstBlankLine) {
    struct Case {
        const char* Path;
        const char* LineEnd;
        std::string Body;
    } cases[] = {{"/lf-head", "\n", "body with \r\n\r\n inside"},
                 {"/crlf-head", "\r\n", "body with \n\n inside"},
                 {"/lf-head-lf-body", "\n", "body with \n\n and \r\n\r\n inside"}};
    for (const Case& c : cases) {
        server_.Raw(c.Path, std::string("HTTP/1.0 200 OK") + c.LineEnd +
                                "Content-Length: " + std::to_string(c.Body.size()) + c.LineEnd + c.LineEnd + c.Body);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        HttpResult r = HttpGet(server_.Address() + c.Path);
        EXPECT_EQ(r.Status, 200);
        EXPECT_EQ(r.Error, "");
        ASSERT_TRUE(r.Body);
        EXPECT_EQ(Text(*r.Body), c.Body);
    }
}

namespace {

// What the head made of a response fed in pieces that end at the cuts, as a socket would hand
// them over; the body is what came after the head in the last piece, then the bytes after it.
struct HeadRead {
    HttpResponseHead::State How = HttpResponseHead::State::More;
    int Status = 0;
    long long Length = -1;
    std::string Headers, Body;
};

HeadRead ReadHead(const std::string& response, std::vector<std::size_t> cuts) {
    cuts.push_back(response.size());
    HttpResponseHead head;
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        if (head.Current() != HttpResponseHead::State::More) break;
        head.Add(response.data() + at, cut - at);
        at = cut;
    }
    HeadRead read;
    read.How = head.Current();
    if (read.How == HttpResponseHead::State::Done) {
        read.Status = head.Status();
        read.Length = head.Length();
        read.Headers = head.Headers();
        read.Body = std::string(head.Rest()) + response.substr(at);
    }
    return read;
}

}  // namespace

// The head read from the bytes alone: the status, the stated length, the first blank line as its
// end, and at most kMaxBytes with that blank line; the same however the bytes are cut.
TEST(HttpResponseHead, ReadsTheSameHoweverTheBytesArrive) {
    using State = HttpResponseHead::State;
    const std::size_t max = HttpResponseHead::kMaxBytes;
    // Headers that make a head of exactly `size` bytes with a blank line of CR LF CR LF.
    auto headersFor = [](std::size_t size) {
        const std::string start = "HTTP/1.0 200 OK\r\nX-Filler: ";
        return start + std::string(size - start.size() - 4, 'f');
    };
    const std::string crlf = "\r\n\r\n", lf = "\n\n";
    struct Case {
        const char* What;
        std::string Headers, Blank, Body;  // the response, in its three parts
        State How;
        int Status;
        long long Length;
    } cases[] = {
        {"lines ending in CR LF", "HTTP/1.0 200 OK\r\nContent-Length: 12", crlf, "hello, world", State::Done, 200, 12},
        {"lines ending in LF, CR LF CR LF in the body", "HTTP/1.0 200 OK\nContent-Length: 13", lf, "body\r\n\r\nthen",
         State::Done, 200, 13},
        {"lines ending in CR LF, LF LF in the body", "HTTP/1.1 200 OK\r\nServer: x", crlf, "body\n\nthen", State::Done,
         200, -1},
        {"a status other than 200", "HTTP/1.0 404 Not Found\r\nContent-Length: 9", crlf, "not found", State::Done, 404,
         9},
        {"the length's name in any case, a tab before its value, the name inside another header",
         "HTTP/1.0 200 OK\r\nX-Note: content-length: 7\r\nCONTENT-LENGTH:\t5", crlf, "abcde", State::Done, 200, 5},
        {"a length that is no number", "HTTP/1.0 200 OK\nContent-Length: lots", lf, "", State::Done, 200, -1},
        {"no status line", "this is not HTTP at all", crlf, "body", State::Done, 0, -1},
        {"no blank line yet", "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n", "", "", State::More, 0, -1},
        {"a head of the largest size", headersFor(max), crlf, "body", State::Done, 200, -1},
        {"a head one byte over", headersFor(max + 1), crlf, "body", State::TooLong, 0, -1},
        {"the largest size without a blank line", "HTTP/1.0 200 OK\r\n" + std::string(max - 17, 'x'), "", "",
         State::TooLong, 0, -1},
        {"one byte under it without a blank line", "HTTP/1.0 200 OK\r\n" + std::string(max - 18, 'x'), "", "",
         State::More, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string response = c.Headers + c.Blank + c.Body;
        std::vector<std::vector<std::size_t>> ways = {{}};
        std::vector<std::size_t> bytes;
        for (std::size_t i = 1; i < response.size(); ++i) bytes.push_back(i);
        ways.push_back(bytes);
        // Every cut in two, where that stays quick.
        if (response.size() < 1000)
            for (std::size_t i = 0; i <= response.size(); ++i) ways.push_back({i});
        for (const auto& cuts : ways) {
            const HeadRead read = ReadHead(response, cuts);
            SCOPED_TRACE(cuts.size() == 1 ? "cut at " + std::to_string(cuts[0])
                                          : std::to_string(cuts.size()) + " cuts");
            EXPECT_EQ(read.How, c.How);
            if (read.How != State::Done || c.How != State::Done) continue;
            EXPECT_EQ(read.Status, c.Status);
            EXPECT_EQ(read.Length, c.Length);
            EXPECT_EQ(read.Headers, c.Headers);
            EXPECT_EQ(read.Body, c.Body);
        }
    }
}

TEST_F(Http, ABodyAtTheCapIsAccepted) {
    server_.Oversized("/exact", 1 << 20, false);
    BankPtr bank = LoadBank(server_.Url("/exact"));
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->size(), std::size_t(1) << 20);
}

TEST_F(Http, AnUnreachableOrMalformedAddressGivesNoStream) {
    std::string closed = "127.0.0.1:" + std::to_string(testsupport::ClosedPort());
    EXPECT_FALSE(OpenStream("http::" + closed + "/x"));
    EXPECT_FALSE(OpenStream("tcp::" + closed));
    EXPECT_FALSE(OpenStream("http::127.0.0.1:notaport/x"));
    EXPECT_FALSE(OpenStream("tcp::127.0.0.1:70000"));
    EXPECT_FALSE(OpenStream("http::/x"));
}

TEST_F(Http, TcpStreamsExchangeLines) {
    server_.Raw("/raw", "HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n");
    StreamPtr s = OpenStream("tcp::" + server_.Address(), OpenMode::ReadWrite);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->WriteLine("HEAD /raw HTTP/1.0"));
    EXPECT_TRUE(s->WriteLine(""));
    std::vector<std::string> lines;
    while (!s->Eof()) lines.push_back(s->ReadLine());
    EXPECT_EQ(lines, (std::vector<std::string>{"HTTP/1.0 200 OK", "Content-Length: 12", ""}));
    EXPECT_EQ(server_.Requests().at(0).Method, "HEAD");
}

TEST_F(Http, ASilentTcpPeerEndsTheStream) {
    server_.Stall("/silent");
    StreamPtr s = OpenStream("tcp::" + server_.Address(), OpenMode::ReadWrite);
    ASSERT_TRUE(s);
    s->WriteLine("GET /silent HTTP/1.0");
    s->WriteLine("");
    EXPECT_EQ(s->ReadLine(), "");
    EXPECT_TRUE(s->Eof());
}

TEST_F(Http, ReadSomeHandsOverWhatHasArrivedWithoutWaitingForMore) {
    // Three pieces of 100 bytes, a pause after each: every read gives what has come, never waits
    // to fill the whole buffer.
    server_.Slow("/drip", std::string(300, 'd'), 100, 150);
    StreamPtr s = OpenStream(server_.Url("/drip"));
    ASSERT_TRUE(s);
    std::uint8_t buffer[1024];
    std::size_t total = 0;
    while (std::size_t got = s->ReadSome(buffer, sizeof buffer)) {
        EXPECT_LE(got, 100u);
        total += got;
    }
    EXPECT_EQ(total, 300u);
    EXPECT_TRUE(s->Eof());
}

// A whole download may take TotalMs plus its length at the floor rate: a slow line gets there, a
// trickle is ended.
TEST_F(Http, ASlowBodyHasTimeByItsLengthATrickleDoesNot) {
    NetLimits l = GetNetLimits();
    l.TotalMs = 200;
    l.MinBytesPerSecond = 2000;
    l.IdleMs = 1000;
    SetNetLimits(l);
    // 3000 bytes at about 5 KB/s: longer than TotalMs, within its allowance (200 ms + 1.5 s).
    server_.Slow("/slow", std::string(3000, 's'), 300, 60);
    BankPtr bank = LoadBank(server_.Url("/slow"));
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->size(), 3000u);
    // The same length at 500 bytes a second would take 6 s: it ends without a body.
    server_.Slow("/trickle", std::string(3000, 't'), 30, 60);
    EXPECT_FALSE(LoadBank(server_.Url("/trickle")));
    EXPECT_LT(server_.BytesSent("/trickle"), 3000u);
}

// The interrupt is asked all through a wait, and ends it at once: while the headers do not come,
// and while the body pauses.
TEST_F(Http, AnInterruptEndsAnyWaitAtOnce) {
    using Clock = std::chrono::steady_clock;
    NetLimits l = GetNetLimits();
    l.IdleMs = 10000;
    Clock::time_point start = Clock::now();
    std::vector<Clock::time_point> asked;
    l.Interrupt = [&] {
        asked.push_back(Clock::now());
        return Clock::now() - start > std::chrono::milliseconds(300);
    };
    SetNetLimits(l);

    server_.Stall("/stalled");
    EXPECT_FALSE(OpenStream(server_.Url("/stalled")));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));  // generous: the silence alone would take 10 s
    ASSERT_GE(asked.size(), 3u);
    for (std::size_t i = 1; i < asked.size(); ++i)
        EXPECT_LT(asked[i] - asked[i - 1], std::chrono::seconds(1)) << "asked at least every second";

    // The first 100 bytes, then a pause of 5 s that the interrupt cuts short.
    server_.Slow("/pause", std::string(200, 'p'), 100, 5000);
    start = Clock::now();
    StreamPtr s = OpenStream(server_.Url("/pause"));
    ASSERT_TRUE(s);
    std::uint8_t buffer[1024];
    std::size_t total = 0;
    while (std::size_t got = s->ReadSome(buffer, sizeof buffer)) total += got;
    EXPECT_EQ(total, 100u);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
}

// The path goes into the request line as it is, so it must come encoded: a blank or a line break
// in it would ask for something else (or add a header), and is refused before anything is sent.
TEST_F(Http, ARequestPathGoesOutOnlyEncoded) {
    server_.Serve("/a b", "found");
    EXPECT_FALSE(OpenStream(server_.Url("/a b")));
    EXPECT_FALSE(OpenStream(server_.Url("/a\r\nX-Injected: 1")));
    EXPECT_FALSE(LoadBank(server_.Url("/\x7f")));
    EXPECT_TRUE(server_.Requests().empty());
    BankPtr bank = LoadBank(server_.Url("/a%20b"));
    ASSERT_TRUE(bank);
    EXPECT_EQ(Text(*bank), "found");
}
