/*
 * Keeps the back-end choice and the driver table that goes with it in two file-level variables.
 * The first query made without an explicit choice reads QUELLAR_HEADLESS, and only the exact value
 * "1" selects headless.
 */
#include "platform/backend.h"

#include "platform/detail/driver.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace platform {

namespace {
std::optional<Backend> chosen;
const detail::Driver* driver = nullptr;
}  // namespace

Backend SelectBackend(Backend wanted) {
    chosen = wanted;
    driver = wanted == Backend::Headless ? &detail::HeadlessDriver() : &detail::SdlDriver();
    return *chosen;
}

Backend CurrentBackend() {
    if (!chosen) {
        const char* env = std::getenv("QUELLAR_HEADLESS");
        SelectBackend((env && std::strcmp(env, "1") == 0) ? Backend::Headless : Backend::Sdl);
    }
    return *chosen;
}

bool IsHeadless() { return CurrentBackend() == Backend::Headless; }

namespace detail {
const Driver& CurrentDriver() {
    // CurrentBackend sets driver through SelectBackend, so the dereference below has a target.
    if (!driver) CurrentBackend();
    return *driver;
}
}  // namespace detail

}  // namespace platform
