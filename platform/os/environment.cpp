/*
 * Answers environment and folder lookups on a POSIX system. Windows-style names (COMPUTERNAME,
 * USERNAME, TEMP, TMP, USERPROFILE) map to their POSIX counterparts, and any other name is read
 * from the environment as given. Special folders come from XDG_DATA_HOME or HOME, or are fixed
 * paths.
 */
#include "platform/environment.h"

#include <unistd.h>
#include <cstdlib>

namespace platform {

namespace {

// A variable that is unset and one set to "" both give "".
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A lone "/" is kept.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string HostName() {
    char name[256] = {};
    // One byte less than the buffer is passed, so the zeroed last byte ends the name even when it
    // was cut short.
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

std::string GetEnvironment(const std::string& name) {
    if (name == "COMPUTERNAME") return HostName();
    if (name == "USERNAME") return Env("USER");
    if (name == "TEMP" || name == "TMP") {
        std::string tmp = Env("TMPDIR");
        return WithoutTrailingSlash(tmp.empty() ? "/tmp" : tmp);
    }
    if (name == "USERPROFILE") return WithoutTrailingSlash(Env("HOME"));
    return Env(name.c_str());
}

std::string GetSpecialFolder(SpecialFolder folder) {
    switch (folder) {
        case SpecialFolder::CommonAppData:
        case SpecialFolder::LocalAppData: {
            std::string data = Env("XDG_DATA_HOME");
            // The XDG rules ignore a relative value.
            if (!data.empty() && data[0] == '/') return WithoutTrailingSlash(data);
            std::string home = Env("HOME");
            return home.empty() ? "" : WithoutTrailingSlash(home) + "/.local/share";
        }
        case SpecialFolder::Fonts: return "/usr/share/fonts";
    }
    return "";
}

}  // namespace platform
