// Number helpers every part of the framework shares.
#pragma once

// Truncation toward zero into an int, safe for any float: NaN gives 0, values beyond int's range
// stop at its ends.
int TruncToInt(double value);

// The value between its previous and current state at the share t of the way (0 previous, 1
// current): the tweened position of anything drawn between two fixed steps.
inline float Interpolate(float previous, float current, double t) {
    return float(double(current) * t + double(previous) * (1.0 - t));
}
