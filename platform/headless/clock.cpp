// The headless back-end's clock: scripted (platform/headless.h); Delay advances it instead of
// sleeping, so paced code runs at once and tests see exactly the times they set.
#include "platform/headless.h"
#include "platform/headless/state.h"

#include <cstdint>

namespace platform::detail::headless {

namespace {
double scriptedTime = 0.0;
}  // namespace

std::int64_t Counter() { return std::int64_t(scriptedTime * 1'000'000.0); }
double Milliseconds() { return scriptedTime; }
void Delay(double ms) { scriptedTime += ms; }

}  // namespace platform::detail::headless

namespace platform::headless {
void SetTime(double ms) { detail::headless::scriptedTime = ms; }
void AdvanceTime(double ms) { detail::headless::scriptedTime += ms; }
}  // namespace platform::headless
