// The banner letters' entrance: each letter grows from nothing with a springy overshoot while it
// jumps upward and settles, along two fixed curves built once at start-up.
#pragma once
#include <vector>

// Element 0 is 0; then the scale (1.0 at rest) and the height offset (settling at -66.65).
inline std::vector<float> LetterScaleCurve{0.0f};
inline std::vector<float> LetterOffsetCurve{0.0f};

// Fills both curves from the tables carried in the program (replacing what they held).
int ReadLetterCurves();
// The curve's value at Int(pointer), held at its last element.
float LetterCurveAt(const std::vector<float>& curve, float pointer);
