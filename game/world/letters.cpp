// The entrance curves of the banner letters and the letter's curve walk. The two tables are the
// positions of a damped spring that starts at rest at 0 and pulls toward 100 (v = 0.6 v + (100 - p) / 3,
// then p += v): the scale in percent, and the height as 400 minus the position, cut down to 0.05.
#include "game/world/letters.h"

#include "framework/media/sound.h"
#include "framework/scene/engine.h"
#include "game/world/globals.h"

#include <cstddef>

namespace {

// Each table ends with -1, which is not a value.
constexpr float kScaleTable[] = {
    33.333f,  75.556f,  109.037f, 126.114f, 127.655f, 119.361f, 107.932f, 98.43f,  93.252f, 92.395f, 94.415f,
    97.489f,  100.171f, 101.722f, 102.079f, 101.6f,   100.78f,  100.027f, 99.567f, 99.435f, 99.544f, 99.762f,
    99.972f,  100.107f, 100.153f, 100.129f, 100.072f, 100.014f, 99.974f,  99.959f, 99.964f, 99.979f, 99.995f,
    100.006f, 100.011f, 100.01f,  100.006f, 100.002f, 99.999f,  99.997f,  99.997f, 99.998f, 99.999f, 100,
    100.001f, 100.001f, 100.001f, 100,      100,      100,      100,      100,     100,     100,     100,
    100,      100,      100,      100,      100,      100,      100,      100,     100,     100,     100,
    100,      100,      100,      100,      100,      100,      100,      100,     100,     100,     100,
    100,      100,      100,      100,      100,      100,      100,      100,     100,     100,     100,
    100,      100,      100,      100,      100,      100,      100,      100,     100,     100,     100,
    100,      100,      100,      100,      100,      100,      100,      100,     100,     100,     100,
    100,      100,      100,      100,      100,      100,      100,      100,     100,     100,     100,
    100,      100,      100,      100,      100,      100,      100,      100,     100,     100,     100,
    100,      100,      100,      100,      -1};

// Only the first entry sets the zero point: ReadLetterCurves subtracts 366.65 from each value, so
// this table's first entry becomes an offset of 0 and its resting 300 becomes -66.65.
constexpr float kOffsetTable[] = {
    366.65f, 324.4f,  290.95f, 273.85f, 272.3f,  280.6f,  292.05f, 301.55f, 306.7f,  307.6f,  305.55f, 302.5f,
    299.8f,  298.25f, 297.9f,  298.35f, 299.2f,  299.95f, 300.4f,  300.55f, 300.45f, 300.2f,  300,     299.85f,
    299.8f,  299.85f, 299.9f,  299.95f, 300,     300,     300,     300,     300,     299.95f, 299.95f, 299.95f,
    299.95f, 299.95f, 300,     300,     300,     300,     300,     299.95f, 299.95f, 299.95f, 299.95f, 299.95f,
    300,     300,     300,     300,     300,     299.95f, 299.95f, 299.95f, 299.95f, 299.95f, 299.95f, 300,
    300,     300,     300,     300,     299.95f, 299.95f, 299.95f, 299.95f, 299.95f, 300,     300,     300,
    300,     300,     299.95f, 299.95f, 299.95f, 299.95f, 299.95f, 300,     300,     300,     300,     300,
    299.95f, 299.95f, 299.95f, 299.95f, 299.95f, 300,     300,     300,     300,     300,     299.95f, 299.95f,
    299.95f, 299.95f, 299.95f, 300,     300,     300,     300,     300,     300,     299.95f, 299.95f, 299.95f,
    299.95f, 300,     300,     300,     300,     300,     300,     300,     300,     300,     300,     300,
    300,     300,     300,     300,     300,     300,     300,     300,     300,     300,     300,     -1};

}  // namespace

// Rebuilds both curves from the tables. Call it before any letter updates, because LetterCurveAt
// on the initial one-element curves returns only 0.
int ReadLetterCurves() {
    // Resetting each curve to a single leading 0 means a second call rebuilds rather than appends.
    // It also makes a letter's first two updates show scale 0 at offset 0.
    LetterScaleCurve.assign(1, 0.0f);
    LetterOffsetCurve.assign(1, 0.0f);
    for (float value : kScaleTable) {
        // The range-for also visits the -1 end marker, so the loop has to stop there by hand.
        if (value == -1) break;
        // Percent becomes a factor, so 33.333 is stored as 0.33333 and 100 as 1.0.
        LetterScaleCurve.push_back(value / 100.0f);
    }
    for (float value : kOffsetTable) {
        if (value == -1) break;
        // 366.65 becomes 0, so the letter leaves StartY without a jump. 272.3 becomes -94.35, the
        // overshoot, and 300 becomes the resting -66.65.
        LetterOffsetCurve.push_back(value - 366.65f);
    }
    return 0;
}

// Truncates the pointer to an index and clamps it into the curve. For example, pointer 2.5 reads
// element 2, -3 reads element 0, and any pointer past the end reads the last element.
float LetterCurveAt(const std::vector<float>& curve, float pointer) {
    // An empty curve has no element to clamp to, so it yields 0.
    if (curve.empty()) return 0;
    const int i = pointer > 0 ? int(pointer) : 0;
    return curve[std::size_t(i) < curve.size() ? std::size_t(i) : curve.size() - 1];
}

namespace {

// Moves a pointer half a step and stops it at the curve's last index, so each curve value is shown
// for two updates and the letter then rests on the final value.
float Advance(float pointer, const std::vector<float>& curve) {
    const float last = curve.empty() ? 0.0f : float(curve.size() - 1);
    return pointer + 0.5f > last ? last : pointer + 0.5f;
}

}  // namespace

// Reads both curves at their current pointers and then advances the pointers, so the values shown
// lag the pointers by one step.
int TQuellarLetter::Update() {
    // Returning before anything else keeps a paused letter's sound, size, height and pointers all
    // frozen.
    if (EnginePaused()) return 0;
    // Once stays at 1 after the first unpaused update, so the charge sound plays a single time per
    // letter.
    if (Once == 0) {
        PlaySfx(Charge1Sound, 2.0f, 0, 0, 0.3f);
        Once = 1;
    }
    // Scaling both axes by the same value keeps the letter's proportions while it grows.
    ScaleX = ScaleY = LetterCurveAt(LetterScaleCurve, Pointer1);
    y = float(StartY) + LetterCurveAt(LetterOffsetCurve, Pointer2);
    // Advancing after the reads means the first two updates show element 0 (scale 0), and updates
    // 3 and 4 show element 1 (scale 0.33333).
    Pointer1 = Advance(Pointer1, LetterScaleCurve);
    Pointer2 = Advance(Pointer2, LetterOffsetCurve);
    return 0;
}
