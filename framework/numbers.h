// Number helpers every part of the framework shares: rounding, truncation, interpolation between
// fixed steps, and bit flags in an int.
#pragma once
#include "framework/object.h"

// Truncation toward zero into an int, safe for any float: NaN gives 0, values beyond int's range
// stop at its ends.
int TruncToInt(double value);
// Halves round away from zero; results beyond the int range are clamped, NaN gives 0.
int Round(double x);

// The value between its previous and current state at the share t of the way (0 previous, 1
// current): the tweened position of anything drawn between two fixed steps.
inline float Interpolate(float previous, float current, double t) {
    return float(double(current) * t + double(previous) * (1.0 - t));
}

// Bit flags in an int (bit 0-31; other bit numbers change nothing and test 0).
void BitSet(int& variable, int bit);
// variable minus the bit's value: clears a set bit, but on a clear bit subtracts all the same
// (wrapping at the int range), changing other bits.
void BitClear(int& variable, int bit);
byte BitTest(int variable, int bit);
