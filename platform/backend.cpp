#include "platform/backend.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace platform {

namespace {
std::optional<Backend> chosen;
}

Backend SelectBackend(Backend wanted) {
    chosen = wanted;
    return *chosen;
}

Backend CurrentBackend() {
    if (!chosen) {
        const char* env = std::getenv("QUELLAR_HEADLESS");
        chosen = (env && std::strcmp(env, "1") == 0) ? Backend::Headless : Backend::Sdl;
    }
    return *chosen;
}

bool IsHeadless() { return CurrentBackend() == Backend::Headless; }

}  // namespace platform
