// The size of a file on a web server.
#pragma once

#include <string>

// "http::" + host + path: the Content-Length a HEAD request reports, or -1.
int RemoteFileSize(const std::string& url);
