// The clock and the process-wide random generator. In the headless back-end the clock is
// scripted (platform/headless.h) and Delay advances it instead of sleeping.
#include "platform/clock.h"

#include "platform/backend.h"
#include "platform/headless.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace platform {

namespace {
using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point startTime = SteadyClock::now();
double scriptedTime = 0.0;

// Park-Miller "minimal standard" generator with multiplier 48271.
std::uint32_t randomState = 4660;
constexpr std::uint64_t Modulus = 2147483647u;
}  // namespace

std::int64_t PerformanceFrequency() { return 1'000'000'000; }

std::int64_t PerformanceCounter() {
    if (IsHeadless()) return std::int64_t(scriptedTime * 1'000'000.0);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - startTime).count();
}

double PreciseMillisecs() {
    if (IsHeadless()) return scriptedTime;
    return double(PerformanceCounter()) / 1'000'000.0;
}

std::int64_t Millisecs() { return std::int64_t(PreciseMillisecs()); }

void Delay(double ms) {
    if (ms <= 0) return;
    if (IsHeadless()) {
        scriptedTime += ms;
        return;
    }
    // Sleep most of the time, then spin the last stretch for precision. The kernel wakes a sleeper
    // within some tens of microseconds, so the stretch is short: a frame loop paced by this sleeps
    // every frame, and spinning would be most of its CPU time.
    const auto until = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                std::chrono::duration<double, std::milli>(ms));
    constexpr auto Spin = std::chrono::microseconds(250);
    if (ms > 0.5) std::this_thread::sleep_until(until - Spin);
    while (SteadyClock::now() < until) std::this_thread::yield();
}

double RndDouble() {
    randomState = std::uint32_t((std::uint64_t(randomState) * 48271u) % Modulus);
    return double(randomState - 1) / double(Modulus - 1);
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

void ResetRandomForTests(std::uint32_t seed) { randomState = seed ? seed : 1; }

namespace headless {
void SetTime(double ms) { scriptedTime = ms; }
void AdvanceTime(double ms) { scriptedTime += ms; }
}  // namespace headless

}  // namespace platform
