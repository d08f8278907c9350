// The framework's clock and counters: precise milliseconds (the engine's clock), the raw counter,
// a stopwatch and a frame counter.
#pragma once

#include <cstdint>

// Milliseconds from the platform's performance counter and frequency; 0.0 when the counter is
// unavailable. The engine's clock.
double PreciseMillisecs();
// Writes the raw counter into counter (0 when unavailable); returns 1 when it is available.
int PerformanceCounter(std::int64_t& counter);
// Alternating calls: the first starts the watch and returns 0, the second returns the
// milliseconds since the first and stops it.
int StopWatch();
// Calls per second, counted over whole seconds: the count of the last full second.
int FramesPerSecond();
