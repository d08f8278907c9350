// Latched input on the headless back-end's scripted keys, buttons and joysticks.
#include "framework/system/input.h"

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::Reset();
        port = platform::headless::AddJoystick();
        JoystickCount = platform::JoystickCount();
        ResetInputLatches();
    }
    int port = 0;
};

// One kind of latched input: how to press it, ask for a hit and ask whether it is down.
struct Kind {
    const char* Name;
    std::function<void(bool)> Set;
    std::function<int()> Hit;
    std::function<int()> DownClear;
    std::function<void()> Tap;  // pressed and released within one pump
};

std::vector<Kind> Kinds() {
    return {
        {"key", [](bool d) { platform::headless::SetKey(65, d); }, [] { return KeyHitOnce(65); },
         [] { return KeyDownClearHit(65); }, [] { platform::headless::TapKey(65); }},
        {"mouse", [](bool d) { platform::headless::SetMouseButton(2, d); }, [] { return MouseHitOnce(2); },
         [] { return MouseDownClearHit(2); }, [] { platform::headless::TapMouseButton(2); }},
        {"joystick", [](bool d) { platform::headless::SetJoyButton(0, 31, d); }, [] { return JoyHitOnce(31, 0); },
         [] { return JoyDownClearHit(31, 0); }, [] { platform::headless::TapJoyButton(0, 31); }},
    };
}

}  // namespace

TEST_F(InputTest, APressIsReportedOnceAndAgainOnlyAfterRelease) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.Name);
        ResetInputLatches();
        EXPECT_EQ(k.Hit(), 0);
        k.Set(true);
        EXPECT_EQ(k.Hit(), 1);                                          // the first caller of this frame
        EXPECT_EQ(k.Hit(), 0);                                          // a second caller in the same frame
        for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(k.Hit(), 0);  // held
        EXPECT_EQ(k.DownClear(), 1);
        EXPECT_EQ(k.Hit(), 0);  // asking whether it is down does not clear a held key's latch
        k.Set(false);
        EXPECT_EQ(k.Hit(), 0);  // finds it up: the latch is cleared
        k.Set(true);
        EXPECT_EQ(k.Hit(), 1);

        // Released and polled only through the down query: that clears the latch as well.
        k.Set(false);
        EXPECT_EQ(k.DownClear(), 0);
        k.Set(true);
        EXPECT_EQ(k.Hit(), 1);

        // Released and pressed again between two queries: no query saw it up, so the latch holds.
        k.Set(false);
        k.Set(true);
        EXPECT_EQ(k.Hit(), 0);
        k.Set(false);
    }
}

// A tap that comes after the caller that takes hits has asked in its frame, and that another
// caller then sees down: the hit still comes, once, in the next frame.
TEST_F(InputTest, ATapIsOneHitEvenWhenAnotherCallerSawItFirst) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.Name);
        ResetInputLatches();
        EXPECT_EQ(k.Hit(), 0);
        k.Tap();
        EXPECT_EQ(k.DownClear(), 1);
        platform::Flip(0);
        std::vector<int> hits;
        for (int frame = 0; frame < 4; ++frame) {
            hits.push_back(k.Hit());
            k.DownClear();
            platform::Flip(0);
        }
        EXPECT_EQ(hits, (std::vector<int>{1, 0, 0, 0}));
        k.Tap();  // the next tap is a press of its own
        EXPECT_EQ(k.Hit(), 1);
        platform::Flip(0);
        platform::Flip(0);
    }
}

// The engine's clearing of released clicks, each update: it clears the latch of a click let go
// where no widget asked, and leaves a new press alone, so a release that comes before the widget
// asks still leaves it one hit.
TEST_F(InputTest, ClearingReleasedClicksLeavesANewPressToTheWidget) {
    platform::headless::SetMouseButton(1, true);
    EXPECT_EQ(MouseHitOnce(1), 1);
    platform::headless::ReleaseMouseButton(1);
    ClearReleasedMouseHits();
    platform::headless::SetMouseButton(1, true);
    EXPECT_EQ(MouseHitOnce(1), 1) << "the latch of the released click was kept";
    platform::headless::ReleaseMouseButton(1);
    ClearReleasedMouseHits();
    platform::Flip(0);

    platform::headless::SetMouseButton(1, true);
    ClearReleasedMouseHits();
    platform::headless::ReleaseMouseButton(1);
    EXPECT_EQ(MouseHitOnce(1), 1) << "the press was lost";
    EXPECT_EQ(MouseHitOnce(1), 0);
}

TEST_F(InputTest, OutOfRangeCodesAnswerZero) {
    platform::headless::SetKey(65, true);
    for (int key : {-1, 256, 1 << 20}) {
        EXPECT_EQ(KeyHitOnce(key), 0) << key;
        EXPECT_EQ(KeyDownClearHit(key), 0) << key;
        EXPECT_EQ(KeyRepeat(key), 0) << key;
    }
    for (int button : {-1, 4, 99}) {
        EXPECT_EQ(MouseHitOnce(button), 0) << button;
        EXPECT_EQ(MouseDownClearHit(button), 0) << button;
    }
    platform::headless::SetJoyButton(port, 0, true);
    ASSERT_EQ(platform::JoystickCount(), 1);
    for (auto [button, p] : {std::pair{-1, 0}, {32, 0}, {0, 1}, {0, -1}, {0, 1000}}) {
        EXPECT_EQ(JoyHitOnce(button, p), 0) << button << " " << p;
        EXPECT_EQ(JoyDownClearHit(button, p), 0) << button << " " << p;
    }
    EXPECT_EQ(JoyHitOnce(0, 0), 1);
}

TEST_F(InputTest, InputHitAndDownTryTheKeyThenTheJoystick) {
    platform::headless::SetJoyButton(port, 3, true);
    EXPECT_EQ(InputHit(70, 3, port), 1);
    EXPECT_EQ(InputHit(70, 3, port), 0);
    EXPECT_EQ(InputDown(70, 3, port), 1);
    // A port without a joystick is not asked.
    EXPECT_EQ(InputHit(70, 3, port + 1), 0);
    EXPECT_EQ(InputDown(70, 3, port + 1), 0);

    platform::headless::SetKey(70, true);
    EXPECT_EQ(InputHit(70, 3, 5), 1);
    EXPECT_EQ(InputDown(70, 3, 5), 1);
    platform::headless::SetKey(70, false);
    platform::headless::SetJoyButton(port, 3, false);
    EXPECT_EQ(InputDown(70, 3, port), 0);
    platform::headless::SetJoyButton(port, 3, true);
    EXPECT_EQ(InputHit(70, 3, port), 1);  // the down query above cleared the button's latch
}

TEST_F(InputTest, OnlyTheJoysticksCountedAtStartAreAsked) {
    const int later = platform::headless::AddJoystick();
    platform::ResetJoysticks();
    ASSERT_EQ(platform::JoystickCount(), 2);
    platform::headless::SetJoyButton(later, 3, true);
    EXPECT_EQ(JoyHitOnce(3, later), 0) << "plugged in after the start";
    EXPECT_EQ(InputHit(70, 3, later), 0);
    EXPECT_EQ(InputDown(70, 3, later), 0);
    JoystickCount = 2;
    EXPECT_EQ(InputHit(70, 3, later), 1);
}

TEST_F(InputTest, AxesPreferTheKeys) {
    platform::headless::SetJoyAxes(port, 0.25f, -0.5f);
    EXPECT_FLOAT_EQ(InputAxisX(port, 37, 39), 0.25f);
    EXPECT_FLOAT_EQ(InputAxisY(port, 38, 40), -0.5f);
    platform::headless::SetKey(39, true);
    platform::headless::SetKey(40, true);
    EXPECT_FLOAT_EQ(InputAxisX(port, 37, 39), 1.0f);
    EXPECT_FLOAT_EQ(InputAxisY(port, 38, 40), 1.0f);
    platform::headless::SetKey(37, true);
    platform::headless::SetKey(38, true);
    EXPECT_FLOAT_EQ(InputAxisX(port, 37, 39), -1.0f);
    EXPECT_FLOAT_EQ(InputAxisY(port, 38, 40), -1.0f);
    EXPECT_FLOAT_EQ(InputAxisX(port + 3, 10, 11), 0.0f);  // no joystick there
}

TEST_F(InputTest, KeyRepeatSequence) {
    platform::headless::SetKey(39, true);
    std::vector<int> results;
    for (int call = 1; call <= 300; ++call) results.push_back(KeyRepeat(39));
    auto expected = [](int call) {
        if (call == 1) return 2;
        if (call <= 25) return 0;
        if (call <= 255) return 1;
        if (call <= 281) return 0;  // the byte count passed 0: 26 quiet calls
        return 1;
    };
    for (int call = 1; call <= 300; ++call)
        ASSERT_EQ(results[std::size_t(call - 1)], expected(call)) << "call " << call;

    platform::headless::SetKey(39, false);
    EXPECT_EQ(KeyRepeat(39), 0);
    platform::headless::SetKey(39, true);
    EXPECT_EQ(KeyRepeat(39), 2);  // the count started again
    EXPECT_EQ(KeyRepeat(39), 0);
}

TEST_F(InputTest, KeyRepeatSharesTheLatchWithOtherCallers) {
    platform::headless::SetKey(13, true);
    EXPECT_EQ(KeyHitOnce(13), 1);
    EXPECT_EQ(KeyRepeat(13), 0);  // the press was already reported elsewhere
}
