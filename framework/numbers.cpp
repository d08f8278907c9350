/*
 * Converts doubles to int with clamping and a NaN guard, and reads or changes single bits of an
 * int treated as 32 unsigned bits.
 */
#include "framework/numbers.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

int TruncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

int Round(double x) {
    if (std::isnan(x)) return 0;
    // Adds plus or minus 0.5, then truncates: 2.5 gives 3, -2.5 gives -3, 2.4 gives 2.
    const double r = std::trunc(x + (x > 0 ? 0.5 : x < 0 ? -0.5 : 0.0));
    if (r >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(r);
}

namespace {
// Keeps the shift inside 0..31, since shifting a 32-bit value by 32 or more is undefined.
bool ValidBit(int bit) { return bit >= 0 && bit < 32; }
std::uint32_t BitValue(int bit) { return std::uint32_t(1) << bit; }
}  // namespace

void BitSet(int& variable, int bit) {
    // Works on the unsigned form, so setting bit 31 cannot overflow a signed int.
    if (ValidBit(bit)) variable = int(std::uint32_t(variable) | BitValue(bit));
}

void BitClear(int& variable, int bit) {
    if (ValidBit(bit)) variable = int(std::uint32_t(variable) - BitValue(bit));
}

byte BitTest(int variable, int bit) {
    if (!ValidBit(bit)) return 0;
    return (std::uint32_t(variable) & BitValue(bit)) ? 1 : 0;
}
