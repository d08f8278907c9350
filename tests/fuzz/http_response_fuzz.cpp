// Fuzzes the head of an HTTP response (status line, headers, Content-Length, the blank line that
// ends them) as the download code reads it off a connection: the input is what the server sends,
// and it arrives whole, in pieces of the code's receive buffer, and a byte at a time. However it
// is cut, the head reads the same: the same state, status, length and headers, and the same body
// (what came after the head in the last piece, then the bytes the socket gives next). The head
// ends at its first blank line ("\r\n\r\n" or "\n\n", whichever comes first), and takes at most
// HttpResponseHead::kMaxBytes bytes with it.
#include "platform/os/http_head.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using platform::HttpResponseHead;
using State = HttpResponseHead::State;

struct Outcome {
    State How = State::More;
    int Status = 0;
    long long Length = -1;
    std::string Headers;
    std::string Body;  // the rest of the head's last piece, then every byte after it

    bool operator==(const Outcome&) const = default;
};

// The bytes in pieces of `piece`, as a socket hands them over, until the head has ended.
Outcome Feed(std::string_view input, std::size_t piece) {
    HttpResponseHead head;
    std::size_t at = 0;
    while (at < input.size() && head.Current() == State::More) {
        const std::size_t n = std::min(piece, input.size() - at);
        head.Add(input.data() + at, n);
        at += n;
    }
    if (head.Taken() != at) std::abort();
    Outcome out;
    out.How = head.Current();
    if (out.How != State::Done) return out;
    out.Status = head.Status();
    out.Length = head.Length();
    out.Headers = head.Headers();
    out.Body = std::string(head.Rest()) + std::string(input.substr(at));
    // More bytes after the end change nothing.
    head.Add("\r\n\r\n", 4);
    if (head.Current() != State::Done || head.Taken() != at) std::abort();
    return out;
}

// The socket code's receive buffer.
constexpr std::size_t kReceiveBytes = 16384;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Outcome whole = Feed(input, std::max<std::size_t>(size, 1));
    if (Feed(input, kReceiveBytes) != whole || Feed(input, 1) != whole) std::abort();

    // Without an end, no blank line ends within the first kMaxBytes bytes.
    const std::string_view limit = input.substr(0, HttpResponseHead::kMaxBytes);
    const bool blankLine = std::min(limit.find("\r\n\r\n"), limit.find("\n\n")) != std::string_view::npos;
    switch (whole.How) {
        case State::More:
            if (blankLine || size >= HttpResponseHead::kMaxBytes) std::abort();
            break;
        case State::TooLong:
            if (blankLine || size < HttpResponseHead::kMaxBytes) std::abort();
            break;
        case State::Done: {
            // The head, its blank line and the body make up the input, and the blank line is the
            // first one.
            if (whole.Headers.size() + whole.Body.size() + 2 > size) std::abort();
            const std::size_t blank = size - whole.Headers.size() - whole.Body.size();
            const std::string_view end = input.substr(whole.Headers.size(), blank);
            if (input.substr(0, whole.Headers.size()) != whole.Headers || (end != "\r\n\r\n" && end != "\n\n") ||
                input.substr(whole.Headers.size() + blank) != whole.Body)
                std::abort();
            const std::string_view head = input.substr(0, whole.Headers.size() + blank);
            if (std::min(head.find("\r\n\r\n"), head.find("\n\n")) != whole.Headers.size()) std::abort();
            if (head.size() > HttpResponseHead::kMaxBytes) std::abort();
            if (whole.Status != 0 && (whole.Headers.rfind("HTTP/", 0) != 0 || whole.Status < -99 || whole.Status > 999))
                std::abort();
            if (whole.Length < -1) std::abort();
            break;
        }
    }
    return 0;
}
