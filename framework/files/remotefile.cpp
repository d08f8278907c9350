/*
 * Asks a web server for a file's size without downloading it: it opens a TCP stream to the host,
 * sends a bare HEAD request and scans the reply's header lines for Content-Length.
 */
#include "framework/files/remotefile.h"

#include "framework/files/inifile.h"
#include "platform/stream.h"

#include <cstddef>

int RemoteFileSize(const std::string& url) {
    // The "http::" prefix is optional; "http::example.com/a/b.zip" splits into host "example.com"
    // and path "/a/b.zip".
    std::string rest = url.rfind("http::", 0) == 0 ? url.substr(6) : url;
    std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return -1;
    std::string host = rest.substr(0, slash), path = rest.substr(slash);
    platform::StreamPtr stream = platform::OpenStream("tcp::" + host, platform::OpenMode::ReadWrite);
    if (!stream) return -1;
    if (!stream->WriteLine("HEAD " + path + " HTTP/1.0") || !stream->WriteLine("Host: " + host) ||
        !stream->WriteLine(""))
        return -1;
    // A server that talks without end cannot keep us here: the headers we read are bounded.
    constexpr std::size_t maxHeaderBytes = 65536;
    std::size_t seen = 0;
    while (!stream->Eof() && seen < maxHeaderBytes) {
        std::string line = stream->ReadLine();
        // Counts the dropped line ending too, so the 65536-byte limit covers what was actually
        // received.
        seen += line.size() + 1;
        if (line.find("Content-Length:") != std::string::npos) {
            stream->Close();
            return TextToInt(line.substr(line.find(':') + 1));
        }
    }
    stream->Close();
    return -1;
}
