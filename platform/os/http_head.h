// The head of an HTTP response (status line and headers) read from its bytes as they come off the
// connection, in whatever pieces they come. The download code feeds it what it receives; so do
// its tests and its fuzz target, which need no socket.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class HttpResponseHead {
public:
    // The most bytes a head may take.
    static constexpr std::size_t kMaxBytes = 65536;

    enum class State {
        More,    // the head has not ended yet
        Done,    // the head has ended: Status, Length and Rest hold
        TooLong  // over kMaxBytes without an end
    };

    // Takes the next bytes from the connection. Once the state is Done or TooLong, more bytes
    // change nothing.
    State Add(const char* data, std::size_t size);
    State Current() const { return state_; }
    // The bytes taken so far.
    std::size_t Taken() const { return bytes_.size(); }

    // When Done. The status line's code (0 when the head does not start with "HTTP/" and a code).
    int Status() const { return status_; }
    // The stated Content-Length; -1 without one that reads as a number of bytes.
    long long Length() const { return length_; }
    // The status line and headers, without the blank line that ends them.
    std::string_view Headers() const { return std::string_view(bytes_).substr(0, headersEnd_); }
    // The bytes that came after the head: the start of the body.
    std::string_view Rest() const { return std::string_view(bytes_).substr(bodyStart_); }

private:
    void Read();

    std::string bytes_;
    State state_ = State::More;
    std::size_t headersEnd_ = 0, bodyStart_ = 0;
    int status_ = 0;
    long long length_ = -1;
};

}  // namespace platform
