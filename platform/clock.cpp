// The clock, read through the back-end in force (the real clock, or the headless back-end's
// scripted one, which Delay advances instead of sleeping), and the process-wide random generator.
#include "platform/clock.h"

#include "platform/detail/driver.h"
#include "platform/detail/random.h"

#include <cmath>
#include <utility>

namespace platform {

namespace {
// Park-Miller "minimal standard" generator with multiplier 48271.
using detail::randomState;
constexpr std::uint64_t kModulus = 2147483647u;
}  // namespace

std::int64_t PerformanceFrequency() { return 1'000'000'000; }

std::int64_t PerformanceCounter() { return detail::CurrentDriver().Counter(); }

double PreciseMillisecs() { return detail::CurrentDriver().Milliseconds(); }

std::int64_t Millisecs() { return std::int64_t(PreciseMillisecs()); }

void Delay(double ms) {
    if (ms <= 0) return;
    detail::CurrentDriver().Delay(ms);
}

double RndDouble() {
    randomState = std::uint32_t((std::uint64_t(randomState) * 48271u) % kModulus);
    return double(randomState - 1) / double(kModulus - 1);
}

double Rnd(double a, double b) {
    if (b < a) std::swap(a, b);
    return a + RndDouble() * (b - a);
}

int Rand(int a, int b) {
    if (b < a) std::swap(a, b);
    const double range = double(b) - double(a) + 1.0;
    return int(std::floor(double(a) + RndDouble() * range));
}

}  // namespace platform
