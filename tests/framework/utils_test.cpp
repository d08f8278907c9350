// The small utilities: number and text functions, bit flags, the clock functions and the
// clipboard, with the edge cases that matter.
#include "framework/numbers.h"
#include "framework/system/clipboard.h"
#include "framework/system/clock.h"
#include "framework/text.h"

#include "platform/headless.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

// Each case pairs a call's result with the text it must give, so a failing row shows both strings.
TEST(Utils, TextAndNumberTable) {
    struct Case {
        std::string Got, Want;
    };
    // For non-negative values, ZeroPad keeps the last digits and pads to at most nine characters:
    // 123456 at width 3 gives 456, 42 at width 20 gives 000000042, and a ten-digit value or width
    // 0 gives an empty string. SplitOnce cuts at the first separator only. A separator that is
    // missing, empty or at the very start leaves both parts empty. DigitsOnly also keeps ':' and
    // ';' because they follow '9' in character order.
    const Case cases[] = {
        {ZeroPad(7, 3), "007"},
        {ZeroPad(123456, 3), "456"},
        {ZeroPad(1000000000, 9), ""},
        {ZeroPad(999999999, 9), "999999999"},
        {ZeroPad(0, 9), "000000000"},
        {ZeroPad(42, 20), "000000042"},
        {ZeroPad(42, 0), ""},
        {ZeroPad(-5, 10), "00000000-5"},
        {ZeroPad(-123, 20), "00000000-123"},
        {ZeroPad(INT_MAX, 9), ""},
        {OrdinalWord(1), "First"},
        {OrdinalWord(10), "Tenth"},
        {OrdinalWord(0), ""},
        {OrdinalWord(11), ""},
        {BoolString(0), "False"},
        {BoolString(1), "True"},
        {BoolString(2), ""},
        {BlendName(1), "MASKBLEND"},
        {BlendName(5), "SHADEBLEND"},
        {BlendName(0), ""},
        {BlendName(6), ""},
        {SplitOnce("=abc", "=")[0], ""},
        {SplitOnce("=abc", "=")[1], ""},
        {SplitOnce("ab=", "=")[0], "ab"},
        {SplitOnce("ab=", "=")[1], ""},
        {SplitOnce("key = a = b", " = ")[0], "key"},
        {SplitOnce("key = a = b", " = ")[1], "a = b"},
        {SplitOnce("abc", "=")[0], ""},
        {SplitOnce("abc", "=")[1], ""},
        {SplitOnce("abc", "")[0], ""},
        {DigitsOnly("UP = 38"), "38"},
        {DigitsOnly("A:1;B"), ":1;"},
        {DigitsOnly("x9<"), "9"},  // '<' is 60, just past ';'
    };
    for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want);
}

TEST(Utils, IntTable) {
    struct Case {
        const char* Name;
        int Got, Want;
    };
    // Round takes halves away from zero (2.5 to 3, -2.5 to -3), clamps values beyond int to
    // INT_MIN or INT_MAX, and gives 0 for NaN. StringToBool accepts only the word true in any
    // case, so 1 and a leading space give 0. BlendMode matches names in any case and gives 0 for
    // anything unknown. CountOccurrences counts overlapping matches: aa is found at positions 0
    // and 1 of aaa.
    const Case cases[] = {
        {"Round 2.5", Round(2.5), 3},
        {"Round -2.5", Round(-2.5), -3},
        {"Round -0.4", Round(-0.4), 0},
        {"Round 2.4", Round(2.4), 2},
        {"Round 0", Round(0), 0},
        {"Round huge", Round(1e12), INT_MAX},
        {"Round -huge", Round(-1e12), INT_MIN},
        {"Round NaN", Round(std::nan("")), 0},
        {"StringToBool TRUE", StringToBool("TRUE"), 1},
        {"StringToBool true", StringToBool("true"), 1},
        {"StringToBool false", StringToBool("false"), 0},
        {"StringToBool 1", StringToBool("1"), 0},
        {"StringToBool ' true'", StringToBool(" true"), 0},
        {"BlendMode LightBlend", BlendMode("LightBlend"), 4},
        {"BlendMode MASKBLEND", BlendMode("MASKBLEND"), 1},
        {"BlendMode other", BlendMode("BLEND"), 0},
        {"BlendMode empty", BlendMode(""), 0},
        {"CountOccurrences aaa aa", CountOccurrences("aaa", "aa"), 2},
        {"CountOccurrences abab b", CountOccurrences("abab", "b"), 2},
        {"CountOccurrences a abc", CountOccurrences("a", "abc"), 0},
        {"CountOccurrences none", CountOccurrences("", "a"), 0},
    };
    // The Name is printed with a failure, since the numbers alone do not say which call failed.
    for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want) << c.Name;
}

// BitSet and BitClear add and subtract the bit's value rather than masking: bits 0 and 5 give 1 +
// 32 = 33. A bit position outside 0 to 31 changes nothing and tests as 0.
TEST(Utils, BitFlags) {
    int v = 0;
    BitSet(v, 0);
    BitSet(v, 5);
    EXPECT_EQ(v, 33);
    EXPECT_EQ(BitTest(v, 5), 1);
    EXPECT_EQ(BitTest(v, 4), 0);
    BitClear(v, 5);
    EXPECT_EQ(v, 1);
    BitClear(v, 1);  // a clear bit: subtracted all the same
    EXPECT_EQ(v, -1);
    EXPECT_EQ(BitTest(1, 0), 1);
    // Bit 31 is the sign bit, so it is set in INT_MIN and clear in INT_MAX.
    EXPECT_EQ(BitTest(INT_MIN, 31), 1);
    EXPECT_EQ(BitTest(INT_MAX, 31), 0);
    int top = 0;
    BitSet(top, 31);
    EXPECT_EQ(top, INT_MIN);
    int low = INT_MIN;
    BitClear(low, 0);  // wraps instead of overflowing
    EXPECT_EQ(low, INT_MAX);
    int same = 12;
    BitSet(same, 32);
    BitSet(same, -1);
    BitClear(same, 40);
    EXPECT_EQ(same, 12);
    EXPECT_EQ(BitTest(-1, 32), 0);
}

// The headless clock is scripted in milliseconds, so each reading below is exact.
TEST(Utils, ClockFunctionsFollowTheScriptedClock) {
    platform::headless::Reset();
    platform::headless::SetTime(1234.5);
    EXPECT_NEAR(PreciseMillisecs(), 1234.5, 1e-6);
    std::int64_t counter = -1;
    // PerformanceCounter returns 1 and writes a positive count into its argument.
    EXPECT_EQ(PerformanceCounter(counter), 1);
    EXPECT_GT(counter, 0);

    // The stopwatch also runs when started at clock reading 0.
    platform::headless::SetTime(0);
    // StopWatch returns the time since its last call and restarts, so the first call after setting
    // the clock gives 0.
    EXPECT_EQ(StopWatch(), 0);
    platform::headless::AdvanceTime(250);
    EXPECT_EQ(StopWatch(), 250);
    EXPECT_EQ(StopWatch(), 0);  // started again
    platform::headless::AdvanceTime(40);
    EXPECT_EQ(StopWatch(), 40);

    // Frames counted over whole seconds; the first call only starts the count.
    EXPECT_EQ(FramesPerSecond(), 0);
    // After the starting call, 99 calls 10 ms apart reach 990 ms and still return 0. The next
    // call, at 1000 ms, completes the second with 100 frames counted.
    for (int frame = 1; frame < 100; ++frame) {
        platform::headless::AdvanceTime(10);
        EXPECT_EQ(FramesPerSecond(), 0);
    }
    platform::headless::AdvanceTime(10);
    EXPECT_EQ(FramesPerSecond(), 100);  // the 100th call ends the second
    platform::headless::AdvanceTime(500);
    EXPECT_EQ(FramesPerSecond(), 100);  // the last full second's count until the next one ends
}

// The second read still gives hello, since an empty text does not replace what the clipboard
// holds.
TEST(Utils, ClipboardKeepsTextAndIgnoresAnEmptyOne) {
    SetClipboardText("hello");
    EXPECT_EQ(GetClipboardText(), "hello");
    SetClipboardText("");
    EXPECT_EQ(GetClipboardText(), "hello");
}
