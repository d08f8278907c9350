// TCP connections and HTTP/1.0 downloads, with the timeouts and the body cap of NetLimits
// (platform/stream.h). Host names are resolved by the system resolver, which has its own timeout.
#pragma once
#include "platform/stream.h"

#include <string>

namespace platform {

// "host:port" (port 80 when absent; "[v6]:port" for IPv6 literals) as a read-write stream.
// Reads wait at most IdleMs for data; a silent peer ends the stream (Eof).
StreamPtr OpenTcpStream(const std::string& hostPort);

struct HttpResult {
    int Status = 0;     // the server's status code; 0 when no valid status line arrived
    BankPtr Body;       // set only for a complete 200 response
    std::string Error;  // why Body is null, for a log line
};
// GET "host[:port]/path" (no "http::" prefix), the whole body in memory. The path goes into the
// request line as given, so it must be percent-encoded already: a path with a blank, a control
// character or a byte outside ASCII is refused. The body is read to the end of the connection (or
// to Content-Length when the server sends one); it must arrive whole: a body shorter than its
// Content-Length, longer than MaxBody, silent beyond IdleMs, slower than the total allowance
// (TotalMs plus its length at MinBytesPerSecond) or interrupted gives no Body.
HttpResult HttpGet(const std::string& url);
// The same GET as a stream that reads the body from the socket as the caller asks for it, so a
// caller can show progress and stop early. Null unless the status is 200, the headers arrived
// within the limits and a stated Content-Length is within MaxBody. Size() is the stated length
// (-1 without one). A body that stalls, is cut short or passes MaxBody simply ends early; the
// caller checks what it got (length, checksum).
StreamPtr OpenHttpStream(const std::string& url);
// Opens ahead the connection for the next OpenHttpStream of "host[:port]/path" (PrepareStream,
// platform/stream.h); an empty or bad address only lets the one kept go.
void PrepareHttpConnection(const std::string& url);

}  // namespace platform
