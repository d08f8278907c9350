#include "framework/system/clock.h"

#include "platform/clock.h"

#include <optional>

double PreciseMillisecs() {
    static const std::int64_t frequency = platform::PerformanceFrequency();
    if (frequency <= 0) return 0.0;
    const std::int64_t counter = platform::PerformanceCounter();
    // Whole seconds and the rest apart, so counter × 1000 cannot overflow on a long uptime.
    const std::int64_t seconds = counter / frequency;
    const std::int64_t rest = counter % frequency;
    return double(seconds) * 1000.0 + double(rest * 1000 / frequency) +
           double(rest * 1000 % frequency) / double(frequency);
}

int PerformanceCounter(std::int64_t& counter) {
    if (platform::PerformanceFrequency() <= 0) {
        counter = 0;
        return 0;
    }
    counter = platform::PerformanceCounter();
    return 1;
}

int StopWatch() {
    // A separate running flag: a start at clock reading 0 must still count as running.
    static std::optional<std::int64_t> start;
    if (!start) {
        start = platform::Millisecs();
        return 0;
    }
    const std::int64_t elapsed = platform::Millisecs() - *start;
    start.reset();
    return int(elapsed);
}

int FramesPerSecond() {
    static int count = 0;
    static double deadline = 0;
    static double result = 0;
    const double now = PreciseMillisecs();
    if (deadline == 0) {
        deadline = now + 1000;
    } else {
        ++count;
        if (now >= deadline) {
            result = count;
            deadline = now + 1000;
            count = 0;
        }
    }
    return int(result);
}
