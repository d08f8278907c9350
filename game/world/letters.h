// The banner letters' entrance: each letter grows from nothing with a springy overshoot while it
// jumps upward and settles, along two fixed curves built once at start-up.
#pragma once
#include "interface/widgets/simple.h"

#include <vector>

// Element 0 is 0; then the scale (1.0 at rest) and the height offset (settling at -66.65).
inline std::vector<float> LetterScaleCurve{0.0f};
inline std::vector<float> LetterOffsetCurve{0.0f};

// Fills both curves from the tables carried in the program (replacing what they held).
int ReadLetterCurves();
// The curve's value at Int(pointer), held at its last element.
float LetterCurveAt(const std::vector<float>& curve, float pointer);

// One banner letter: a picture that plays its entrance along the two curves, two updates per
// curve value, and then rests at scale 1.0 and StartY - 66.65. The entrance sound plays in the
// letter's first update (after its start delay), not when it is made. A pause freezes it.
class TQuellarLetter : public mTGuiPicture {
public:
    byte Once = 0;       // the entrance sound has played
    float Pointer1 = 0;  // position in LetterScaleCurve
    float Pointer2 = 0;  // position in LetterOffsetCurve
    int StartY = 0;      // resting base height; y is StartY plus the height curve

    int Update() override;
};
