// Time and random numbers.
#pragma once
#include <cstdint>

namespace platform {

double PreciseMillisecs();            // monotonic milliseconds since start
std::int64_t Millisecs();             // the same, whole milliseconds
std::int64_t PerformanceCounter();    // raw counter
std::int64_t PerformanceFrequency();  // counts per second
void Delay(double ms);                // precise sleep (advances the scripted clock in headless)

// The process-wide Park-Miller generator (multiplier 48271, modulus 2^31-1, seed 4660).
double RndDouble();              // [0, 1)
double Rnd(double a, double b);  // in [min, max) whatever the order of the bounds
int Rand(int a, int b);          // integer in [min, max] inclusive
void ResetRandomForTests(std::uint32_t seed = 4660);

}  // namespace platform
