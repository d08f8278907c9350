// Streams: one byte-stream interface over files, memory, built-in files, TCP connections and
// HTTP downloads. Opening by a path string dispatches on its prefix:
//   "incbin::" + name          a built-in file compiled into the program (read only)
//   "tcp::" + host + ":" + port a TCP connection (read and write, line oriented)
//   "http::" + host[:port]/path an HTTP/1.0 GET; the open fails unless the status is 200; the
//                               body is read from the socket as it is asked for and ends early
//                               when it breaks the limits below (read only; see platform/os/net.h)
//   anything else              a file; reading falls back to a case-insensitive match of a missing
//                               relative path, writing is atomic (temporary file, then rename)
// Numbers are little-endian. ReadLine ends at LF and drops CR; WriteLine ends with CR LF.
// Reads past the end give zeros and set Eof; nothing here throws.
#pragma once
#include "platform/bank.h"
#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace platform {

class Stream {
public:
    virtual ~Stream() = default;
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Reads up to n bytes; returns how many arrived (fewer only at the end or on an error).
    virtual std::size_t Read(void* data, std::size_t n) = 0;
    // Reads at least one byte and at most n, waiting only for the first: what has arrived is
    // returned at once (network streams), so a caller sees slow data as it comes. 0 at the end or
    // on an error.
    virtual std::size_t ReadSome(void* data, std::size_t n) { return Read(data, n); }
    // Writes n bytes; returns how many were accepted (fewer on an error or a read-only stream).
    virtual std::size_t Write(const void* data, std::size_t n) = 0;
    // True when no further byte can be read.
    virtual bool Eof() = 0;
    // Position and size in bytes; -1 where the stream has none (network streams).
    virtual std::int64_t Pos() { return -1; }
    // Moves to pos (clamped to the stream's bounds); returns the new position, -1 when unsupported.
    virtual std::int64_t Seek(std::int64_t pos) { return -1; }
    virtual std::int64_t Size() { return -1; }
    // Finishes the stream: an atomic file write is committed here. False when anything written
    // was lost. Closing twice is harmless.
    virtual bool Close() { return true; }

    std::uint8_t ReadByte();
    std::uint16_t ReadShort();
    std::int32_t ReadInt();
    float ReadFloat();
    std::string ReadLine();  // at most kMaxLineLength bytes; the rest of a longer line is dropped
    std::string ReadString(std::size_t n);

    bool WriteByte(std::uint8_t v);
    bool WriteShort(std::uint16_t v);
    bool WriteInt(std::int32_t v);
    bool WriteFloat(float v);
    bool WriteLine(const std::string& line);
    bool WriteString(const std::string& text);

    static constexpr std::size_t kMaxLineLength = 1 << 20;
};

using StreamPtr = std::shared_ptr<Stream>;

enum class OpenMode { Read, Write, ReadWrite };

// Opens by path or prefixed name (see above); null when it cannot be opened. Files support Read
// and Write; network streams ignore the mode (TCP is both, HTTP only read); built-in files only Read.
StreamPtr OpenStream(const std::string& url, OpenMode mode = OpenMode::Read);
inline StreamPtr ReadStream(const std::string& url) { return OpenStream(url, OpenMode::Read); }
inline StreamPtr WriteStream(const std::string& url) { return OpenStream(url, OpenMode::Write); }
// Opens ahead, without asking for anything, the connection that the next OpenStream of this http::
// address will send its request on, so that the connection is made while the caller is busy with
// something else. One at most is kept: preparing another (or an address that is not http::, which
// prepares nothing) lets it go, as does an open for another host and port. Should it no longer be
// usable when it is taken, the open makes a connection of its own.
void PrepareStream(const std::string& url);

// A stream over a bank. Reads and writes stay inside the bank unless growing is set, in which case
// writes past the end enlarge it.
StreamPtr CreateBankStream(BankPtr bank, bool growing = false);
// A read-only stream over memory that outlives it (built-in files).
StreamPtr CreateViewStream(std::span<const std::uint8_t> bytes);
// A read stream on the real file at relative below the folder (never through a link); null when
// there is none.
StreamPtr OpenStreamIn(const Folder& folder, const std::string& relative);

// Network limits, shared by tcp:: and http:: streams. Times in milliseconds. Tests lower them.
struct NetLimits {
    int ConnectMs = 5000;  // to establish the connection
    int IdleMs = 10000;    // the longest silence while waiting for data
    // A whole HTTP download may take TotalMs (the headers within it) plus the time its body needs
    // at MinBytesPerSecond: its stated length, or MaxBody without one. So a slow line finishes,
    // however large the file, and a trickle that would hold the caller for ever does not.
    int TotalMs = 300000;
    int MinBytesPerSecond = 4096;
    std::size_t MaxBody = std::size_t(256) << 20;  // HTTP bodies above this fail (a stated one at the open)
    // When set, asked at least every kInterruptStepMs while a network call waits (to connect, to
    // send, for data), also while the data trickles in a byte at a time; true gives the call up at
    // once, as a failure. A stream keeps the one set when it was opened. The caller's way to
    // answer a close request whatever the server does.
    std::function<bool()> Interrupt;
};
inline constexpr int kInterruptStepMs = 100;
NetLimits GetNetLimits();
void SetNetLimits(const NetLimits& limits);

}  // namespace platform
