// The real clock: monotonic time since the program started, and a precise sleep.
#include "platform/os/os.h"

#include <chrono>
#include <thread>

namespace platform::detail::os {

namespace {
using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point startTime = SteadyClock::now();
}  // namespace

std::int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - startTime).count();
}

double SteadyMilliseconds() { return double(SteadyNanoseconds()) / 1'000'000.0; }

void PreciseSleep(double ms) {
    if (ms <= 0) return;
    // Sleep most of the time, then spin the last stretch for precision. The kernel wakes a sleeper
    // within some tens of microseconds, so the stretch is short: a frame loop paced by this sleeps
    // every frame, and spinning would be most of its CPU time.
    const auto until = SteadyClock::now() +
                       std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double, std::milli>(ms));
    constexpr auto Spin = std::chrono::microseconds(250);
    if (ms > 0.5) std::this_thread::sleep_until(until - Spin);
    while (SteadyClock::now() < until) std::this_thread::yield();
}

}  // namespace platform::detail::os
