// The banner letters' two entrance curves.
#include "game/world/letters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace {

TEST(LetterCurves, SpringScaleAndHeightFromTheirTables) {
    ReadLetterCurves();
    ReadLetterCurves();  // replaces, never appends twice
    ASSERT_EQ(LetterScaleCurve.size(), 137u);
    ASSERT_EQ(LetterOffsetCurve.size(), 132u);
    const float scale[] = {0, 0.33333f, 0.75556f, 1.09037f, 1.26114f, 1.27655f, 1.19361f, 1.07932f, 0.9843f, 0.93252f};
    const float offset[] = {0, 0, -42.25f, -75.7f, -92.8f, -94.35f, -86.05f, -74.6f, -65.1f, -59.95f, -59.05f};
    for (std::size_t i = 0; i < std::size(scale); ++i) EXPECT_NEAR(LetterScaleCurve[i], scale[i], 1e-5) << i;
    for (std::size_t i = 0; i < std::size(offset); ++i) EXPECT_NEAR(LetterOffsetCurve[i], offset[i], 1e-3) << i;
    EXPECT_NEAR(LetterScaleCurve.back(), 1.0f, 1e-6);
    EXPECT_NEAR(LetterOffsetCurve.back(), -66.65f, 1e-3);
    // The height is cut to twentieths all along.
    for (float v : LetterOffsetCurve) EXPECT_NEAR(std::round((v + 366.65f) * 20) / 20, v + 366.65f, 1e-3);
}

TEST(LetterCurves, APointerIsHeldAtTheLastElement) {
    ReadLetterCurves();
    EXPECT_EQ(LetterCurveAt(LetterScaleCurve, 0.5f), 0.0f);
    EXPECT_EQ(LetterCurveAt(LetterScaleCurve, 1.5f), LetterScaleCurve[1]);
    EXPECT_EQ(LetterCurveAt(LetterScaleCurve, 1e9f), LetterScaleCurve.back());
    EXPECT_EQ(LetterCurveAt(LetterOffsetCurve, -3), 0.0f);
    EXPECT_EQ(LetterCurveAt({}, 2), 0.0f);
}

}  // namespace
