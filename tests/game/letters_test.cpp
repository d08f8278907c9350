// The banner letters: the two entrance curves and a letter's walk along them.
#include "game/world/letters.h"
#include "game/world/globals.h"
#include "platform/bank.h"
#include "tests/support/widget_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace {

TEST(LetterCurves, SpringScaleAndHeightFromTheirTables) {
    ReadLetterCurves();
    ReadLetterCurves();  // replaces, never appends twice
    // Reading the curves twice still yields 137 and 132 entries.
    ASSERT_EQ(LetterScaleCurve.size(), 137u);
    ASSERT_EQ(LetterOffsetCurve.size(), 132u);
    const float scale[] = {0, 0.33333f, 0.75556f, 1.09037f, 1.26114f, 1.27655f, 1.19361f, 1.07932f, 0.9843f, 0.93252f};
    const float offset[] = {0, 0, -42.25f, -75.7f, -92.8f, -94.35f, -86.05f, -74.6f, -65.1f, -59.95f, -59.05f};
    for (std::size_t i = 0; i < std::size(scale); ++i) EXPECT_NEAR(LetterScaleCurve[i], scale[i], 1e-5) << i;
    for (std::size_t i = 0; i < std::size(offset); ++i) EXPECT_NEAR(LetterOffsetCurve[i], offset[i], 1e-3) << i;
    // Both curves end at their resting values, scale 1 and height −66.65, which a letter settles
    // at (checked in LetterTest).
    EXPECT_NEAR(LetterScaleCurve.back(), 1.0f, 1e-6);
    EXPECT_NEAR(LetterOffsetCurve.back(), -66.65f, 1e-3);
    // The height is cut to twentieths all along.
    for (float v : LetterOffsetCurve) EXPECT_NEAR(std::round((v + 366.65f) * 20) / 20, v + 366.65f, 1e-3);
}

TEST(LetterCurves, APointerIsHeldAtTheLastElement) {
    ReadLetterCurves();
    // The pointer is cut to an index: 0.5 gives 0, the value of element 0, and 1.5 gives element
    // 1. Pointers past the end give the last element, while a negative pointer or an empty curve
    // give 0.
    EXPECT_EQ(LetterCurveAt(LetterScaleCurve, 0.5f), 0.0f);
    EXPECT_EQ(LetterCurveAt(LetterScaleCurve, 1.5f), LetterScaleCurve[1]);
    EXPECT_EQ(LetterCurveAt(LetterScaleCurve, 1e9f), LetterScaleCurve.back());
    EXPECT_EQ(LetterCurveAt(LetterOffsetCurve, -3), 0.0f);
    EXPECT_EQ(LetterCurveAt({}, 2), 0.0f);
}

// Loads the curves and gives Charge1Sound a short sample, so the letter's pop-in sound can play.
// The channels are stopped before and after, so SfxChannels.Count reflects only this test.
class LetterTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ReadLetterCurves();
        auto bank = std::make_shared<platform::Bank>(std::size_t(4000), std::uint8_t(0x10));
        Charge1Sound =
            LoadSound(platform::CreateStaticAudioSample(bank, 0, 2000, platform::kMixRate, platform::AudioMono16LE), 0);
        StopSfxChannels();
    }
    void TearDown() override {
        StopSfxChannels();
        Charge1Sound.reset();
        WidgetTest::TearDown();
    }
};

TEST_F(LetterTest, ALetterPopsInAfterItsDelayAndSettles) {
    auto letter = Add<TQuellarLetter>(100, 0);
    letter->StartY = 400;
    letter->ScaleX = letter->ScaleY = 0;
    letter->Enabled = 3;  // waits two updates
    engine->Update();
    engine->Update();
    EXPECT_EQ(SfxChannels.Count(), 0);  // not while it waits
    std::vector<float> scales, ys;
    // From the first update after the wait each curve value lasts two updates. The scales run 0,
    // 0, 0.33333, 0.33333, 0.75556, and the height holds 400 for four updates before dropping by
    // 42.25.
    for (int i = 0; i < 6; ++i) {
        engine->Update();
        scales.push_back(letter->ScaleX);
        ys.push_back(letter->y);
    }
    EXPECT_EQ(SfxChannels.Count(), 1);  // once, in its first update
    EXPECT_EQ(scales[0], 0);
    EXPECT_EQ(scales[1], 0);
    EXPECT_NEAR(scales[2], 0.33333f, 1e-5);
    EXPECT_NEAR(scales[3], 0.33333f, 1e-5);
    EXPECT_NEAR(scales[4], 0.75556f, 1e-5);
    EXPECT_EQ(ys[0], 400);
    EXPECT_EQ(ys[3], 400);  // the height curve starts with two rests
    EXPECT_NEAR(ys[4], 400 - 42.25f, 1e-3);

    // A pause freezes it where it is.
    engine->Paused = 1;
    // The paused update leaves the scale at scales[5]. The next unpaused update moves on to the
    // curve's fourth value, 1.09037.
    engine->Update();
    EXPECT_NEAR(letter->ScaleX, scales[5], 1e-6);
    engine->Paused = 0;
    engine->Update();
    EXPECT_NEAR(letter->ScaleX, 1.09037f, 1e-5);

    // After 1000 updates, far past the curves' length, both pointers rest on their last index,
    // leaving the letter at scale 1 and y 400 − 66.65 = 333.35.
    for (int i = 0; i < 1000; ++i) engine->Update();
    EXPECT_NEAR(letter->ScaleX, 1.0f, 1e-6);
    EXPECT_NEAR(letter->y, 400 - 66.65f, 1e-3);
    EXPECT_EQ(letter->Pointer1, float(LetterScaleCurve.size() - 1));
    EXPECT_EQ(letter->Pointer2, float(LetterOffsetCurve.size() - 1));
}

}  // namespace
