// Input through the headless back-end: the key table, either-side modifiers, presses made while
// another key is held, characters, the mouse in virtual units, joysticks, window state and bad input.
#include "platform/input.h"
#include "platform/detail/input_state.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/sdl/keymap.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override { platform::headless::Reset(); }
    void TearDown() override { platform::CloseGraphics(); }
};

TEST(KeyTable, MapsScancodesByUsPosition) {
    struct Case {
        int Scancode, Key;
    };
    // Scancodes are USB usages: 4 A, 29 Z, 30 '1', 39 '0', 40 Return, 41 Escape, 42 Backspace, 43 Tab,
    // 44 Space, 58 F1, 69 F12, 72 Pause, 57 Caps Lock, 79-82 cursors, 88 keypad Enter, 98 keypad 0,
    // 89 keypad 1, 84 keypad /, 83 Num Lock, 71 Scroll Lock, 224-230 modifiers, 51 ';', 56 '/', 53 '`',
    // 47 '[', 52 '\''.
    const Case cases[] = {{4, 65},    {29, 90},   {30, 49},   {39, 48},  {40, 13},  {41, 27},   {42, 8},    {43, 9},
                          {44, 32},   {58, 112},  {69, 123},  {72, 19},  {57, 20},  {79, 39},   {80, 37},   {81, 40},
                          {82, 38},   {88, 13},   {98, 96},   {89, 97},  {84, 111}, {83, 144},  {71, 145},  {73, 45},
                          {76, 46},   {75, 33},   {78, 34},   {77, 35},  {74, 36},  {224, 162}, {225, 160}, {226, 164},
                          {228, 163}, {229, 161}, {230, 165}, {51, 186}, {56, 191}, {53, 192},  {47, 219},  {52, 222}};
    for (const auto& c : cases) EXPECT_EQ(platform::KeyFromScancode(c.Scancode), c.Key) << "scancode " << c.Scancode;
}

TEST(KeyTable, UnknownScancodesGiveZero) {
    for (int scancode : {0, 1, 2, 3, 120, 200, 289, 290, 512, -1, 100000})
        EXPECT_EQ(platform::KeyFromScancode(scancode), 0) << scancode;
}

TEST_F(Input, EitherSideModifiersFollowBothSides) {
    using namespace platform;
    headless::SetKey(RightControlKey, true);
    EXPECT_TRUE(KeyDown(ControlKey));
    EXPECT_TRUE(KeyDown(RightControlKey));
    EXPECT_FALSE(KeyDown(LeftControlKey));
    headless::SetKey(RightControlKey, false);
    headless::SetKey(kLeftShiftKey, true);
    EXPECT_FALSE(KeyDown(ControlKey));
    EXPECT_TRUE(KeyDown(kShiftKey));
    EXPECT_FALSE(KeyDown(AltKey));
}

constexpr int kQ = 81;

struct KeyEvent {
    int Key;
    bool Down;
    bool Repeat = false;
};

// Key events as a back-end's pump hands them on, all within one pump.
void Deliver(const std::vector<KeyEvent>& events) {
    for (const KeyEvent& e : events) platform::detail::SetKeyState(e.Key, e.Down, e.Repeat);
}

// Which presses count as made while another key is held goes by the order of the events alone,
// whatever arrives within one pump; each is reported once.
TEST_F(Input, APressWhileAnotherKeyIsHeldGoesByTheOrderOfTheEvents) {
    using namespace platform;
    struct Query {
        int Key, Held;
        bool Answer;
    };
    struct Case {
        const char* Name;
        std::vector<KeyEvent> Events;
        std::vector<Query> Queries;  // asked in turn
    };
    const int ctrl = LeftControlKey, right = RightControlKey;
    const std::vector<Case> cases = {
        {"Ctrl, Q, Q up, Ctrl up",
         {{ctrl, true}, {kQ, true}, {kQ, false}, {ctrl, false}},
         {{kQ, ctrl, true}, {kQ, ctrl, false}}},
        {"Ctrl, Q, Ctrl up, Q up", {{ctrl, true}, {kQ, true}, {ctrl, false}, {kQ, false}}, {{kQ, ctrl, true}}},
        {"Ctrl tapped before Q",
         {{ctrl, true}, {ctrl, false}, {kQ, true}, {kQ, false}},
         {{kQ, ctrl, false}, {kQ, 0, true}}},
        {"Q before Ctrl", {{kQ, true}, {ctrl, true}, {kQ, false}, {ctrl, false}}, {{kQ, ctrl, false}}},
        {"Ctrl tapped, then held for Q",
         {{ctrl, true}, {ctrl, false}, {ctrl, true}, {kQ, true}, {kQ, false}, {ctrl, false}},
         {{kQ, ctrl, true}}},
        {"two Q taps while Ctrl is held",
         {{ctrl, true}, {kQ, true}, {kQ, false}, {kQ, true}, {kQ, false}, {ctrl, false}},
         {{kQ, ctrl, true}, {kQ, ctrl, true}, {kQ, ctrl, false}}},
        {"Q's auto-repeat is no press",
         {{ctrl, true}, {kQ, true}, {kQ, true, true}, {kQ, true, true}, {kQ, false}, {ctrl, false}},
         {{kQ, ctrl, true}, {kQ, ctrl, false}}},
        {"right Ctrl: not the left one, but either side",
         {{right, true}, {kQ, true}, {kQ, false}, {right, false}},
         {{kQ, ctrl, false}, {kQ, ControlKey, true}, {kQ, ControlKey, false}}},
        {"either-side code asked for the pressed key",
         {{kQ, true}, {right, true}, {right, false}, {kQ, false}},
         {{ControlKey, kQ, true}, {RightControlKey, 0, false}}},
        {"any press of Q", {{kQ, true}, {kQ, false}}, {{kQ, ctrl, false}, {kQ, 0, true}, {kQ, 0, false}}},
        {"keys out of range",
         {{ctrl, true}, {kQ, true}},
         {{kQ, -1, false}, {kQ, 256, false}, {256, ctrl, false}, {-1, 0, false}, {0, 0, false}, {kQ, ctrl, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        headless::Reset();
        Deliver(c.Events);
        for (const Query& q : c.Queries)
            EXPECT_EQ(KeyPressedWhileHeld(q.Key, q.Held), q.Answer) << q.Key << " " << q.Held;
    }
}

// What the other queries make of the keys changes nothing: Ctrl seen down by KeyDown, then Q's tap
// and Ctrl's release in one pump. Ctrl is up at once (a query saw its press), Q's tap waits, and the
// press made while Ctrl was held is still there to take.
TEST_F(Input, APressWhileHeldDoesNotDependOnWhatOtherQueriesSaw) {
    using namespace platform;
    ASSERT_TRUE(OpenGraphics(64, 48));
    Deliver({{LeftControlKey, true}});
    EXPECT_TRUE(KeyDown(LeftControlKey));
    EXPECT_FALSE(KeyDown(kQ));
    Flip(0);
    Deliver({{kQ, true}, {kQ, false}, {LeftControlKey, false}});
    EXPECT_FALSE(KeyDown(LeftControlKey));
    EXPECT_TRUE(KeyDown(kQ));
    EXPECT_TRUE(KeyPressedWhileHeld(kQ, LeftControlKey));
}

// A press that nothing took does not act later: it goes at the end of a frame in which its key was
// asked for, after three whole frames in which it was not, and with FlushKeys. A key that FlushKeys
// or the script let go counts as up for the presses after it, as KeyDown says.
TEST_F(Input, PressesNothingTookAreForgotten) {
    using namespace platform;
    ASSERT_TRUE(OpenGraphics(64, 48));
    const std::vector<KeyEvent> tap = {{LeftControlKey, true}, {kQ, true}, {kQ, false}, {LeftControlKey, false}};
    struct Case {
        const char* Name;
        std::function<void()> Between;
        bool Kept;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"the frame it came in and two whole frames unasked", [] { Flip(0), Flip(0), Flip(0); }, true},
        {"three whole frames unasked", [] { Flip(0), Flip(0), Flip(0), Flip(0); }, false},
        {"asked for with another held key in the same frame", [] { EXPECT_FALSE(KeyPressedWhileHeld(kQ, kShiftKey)); },
         true},
        {"asked for with another held key in a frame that ended",
         [] {
             EXPECT_FALSE(KeyPressedWhileHeld(kQ, kShiftKey));
             Flip(0);
         },
         false},
        {"asked for in the frame before it came",
         [] {
             FlushKeys();
             EXPECT_FALSE(KeyPressedWhileHeld(kQ, LeftControlKey));
             Deliver({{LeftControlKey, true}, {kQ, true}, {kQ, false}, {LeftControlKey, false}});
             Flip(0);
         },
         true},
        {"FlushKeys", [] { FlushKeys(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FlushKeys();
        Deliver(tap);
        c.Between();
        EXPECT_EQ(KeyPressedWhileHeld(kQ, LeftControlKey), c.Kept);
    }
}

TEST_F(Input, APressAfterTheHeldKeyWasForgottenIsNotMadeWhileHeld) {
    using namespace platform;
    headless::SetKey(LeftControlKey, true);
    headless::SetKey(LeftControlKey, false);  // let go at once
    headless::TapKey(kQ);
    EXPECT_FALSE(KeyPressedWhileHeld(kQ, LeftControlKey));
    Deliver({{LeftControlKey, true}});
    FlushKeys();                                          // Ctrl held on, but forgotten
    Deliver({{LeftControlKey, true, true}, {kQ, true}});  // its auto-repeat does not bring it back
    EXPECT_FALSE(KeyDown(LeftControlKey));
    EXPECT_FALSE(KeyPressedWhileHeld(kQ, LeftControlKey));
    headless::SetKey(LeftControlKey, true);
    headless::TapKey(kQ);
    EXPECT_TRUE(KeyPressedWhileHeld(kQ, LeftControlKey));
}

// A program that never asks nor ends a frame keeps only the latest presses.
TEST_F(Input, KeptPressesAreBounded) {
    using namespace platform;
    headless::SetKey(LeftControlKey, true);
    const int taps = int(detail::kMaxKeptPresses) + 10;
    for (int i = 0; i < taps; ++i) headless::TapKey(kQ);
    int taken = 0;
    while (KeyPressedWhileHeld(kQ, LeftControlKey)) ++taken;
    EXPECT_EQ(taken, int(detail::kMaxKeptPresses));
}

TEST_F(Input, UnknownKeysAndButtonsAnswerZero) {
    using namespace platform;
    for (int k = 0; k < 256; ++k) headless::SetKey(k, true);
    for (int key : {-1, 256, 1000, -100000}) EXPECT_FALSE(KeyDown(key)) << key;
    for (int b = 1; b <= 3; ++b) headless::SetMouseButton(b, true);
    for (int button : {0, 4, -1, 99}) EXPECT_FALSE(MouseDown(button)) << button;
    headless::SetMouseButton(7, true);  // ignored, no crash
    EXPECT_TRUE(MouseDown(1) && MouseDown(2) && MouseDown(3));
}

TEST_F(Input, CharacterQueueTakesTypedTextAndEditingKeys) {
    using namespace platform;
    headless::TypeChar('h');
    headless::TypeChar(0xE9);  // Latin-1 e acute
    headless::SetKey(8, true);
    headless::SetKey(8, false);
    headless::SetKey(13, true);
    headless::SetKey(27, true);
    headless::SetKey(65, true);  // letters come as text, not from the key
    headless::TypeChar(0);       // not a character
    headless::TypeChar(300);     // not Latin-1
    const int expected[] = {'h', 0xE9, 8, 13, 27};
    for (int ch : expected) EXPECT_EQ(GetChar(), ch);
    EXPECT_EQ(GetChar(), 0);
}

TEST_F(Input, FlushKeysForgetsHeldKeysAndCharacters) {
    using namespace platform;
    headless::SetKey(32, true);
    headless::TypeChar('x');
    FlushKeys();
    EXPECT_FALSE(KeyDown(32));
    EXPECT_EQ(GetChar(), 0);
}

TEST_F(Input, CharacterQueueIsBounded) {
    using namespace platform;
    for (int i = 0; i < 100000; ++i) platform::headless::TypeChar('a');
    int count = 0;
    while (GetChar() != 0) ++count;
    EXPECT_GT(count, 0);
    EXPECT_LE(count, 256);
}

TEST_F(Input, MouseIsReportedInVirtualUnits) {
    using namespace platform;
    ASSERT_TRUE(OpenGraphics(200, 100));
    SetVirtualResolution(100, 50);  // the window is twice the virtual size
    headless::SetMousePosition(50, 30);
    EXPECT_FLOAT_EQ(MouseX(), 25);
    EXPECT_FLOAT_EQ(MouseY(), 15);
    MouseXSpeed();
    MouseYSpeed();
    headless::SetMousePosition(70, 20);
    EXPECT_FLOAT_EQ(MouseXSpeed(), 10);
    EXPECT_FLOAT_EQ(MouseYSpeed(), -5);
    EXPECT_FLOAT_EQ(MouseXSpeed(), 0);  // speed is movement since the previous query
    headless::SetMouseWheel(3);
    EXPECT_EQ(MouseZ(), 3);
    headless::SetMouseButton(1, true);
    FlushMouse();
    EXPECT_FALSE(MouseDown(1));
}

TEST_F(Input, JoysticksByPortWithBadPortsAnsweringZero) {
    using namespace platform;
    const int port = headless::AddJoystick();
    ASSERT_EQ(port, 0);
    EXPECT_EQ(JoystickCount(), 1);
    headless::SetJoyButton(0, 3, true);
    headless::SetJoyButton(0, 31, true);
    headless::SetJoyAxes(0, -1.0f, 2.5f);
    headless::SetJoyHat(0, 2);
    EXPECT_TRUE(JoyDown(3, 0));
    EXPECT_FALSE(JoyDown(2, 0));
    EXPECT_EQ(JoyButtons(0), (1u << 3) | (1u << 31));
    EXPECT_FLOAT_EQ(JoyX(0), -1.0f);
    EXPECT_FLOAT_EQ(JoyY(0), 1.0f);  // full deflection is exactly 1
    EXPECT_EQ(JoyHat(0), 2);
    for (int bad : {-1, 1, 7, 1000}) {
        EXPECT_FALSE(JoyDown(3, bad));
        EXPECT_EQ(JoyButtons(bad), 0u);
        EXPECT_EQ(JoyX(bad), 0.0f);
        EXPECT_EQ(JoyY(bad), 0.0f);
        EXPECT_EQ(JoyZ(bad), 0.0f);
        EXPECT_EQ(JoyHat(bad), -1);
        EXPECT_EQ(JoyButtonCount(bad), 0);
        headless::SetJoyButton(bad, 1, true);  // ignored
    }
    for (int button : {-1, 32, 64}) EXPECT_FALSE(JoyDown(button, 0));
}

TEST_F(Input, JoystickPluggedInLaterWaitsForTheNextStart) {
    using namespace platform;
    headless::AddJoystick();
    EXPECT_EQ(JoystickCount(), 1);
    const int late = headless::AddJoystick();
    headless::SetJoyButton(late, 0, true);
    EXPECT_EQ(JoystickCount(), 1);
    EXPECT_FALSE(JoyDown(0, late));
    ResetJoysticks();
    EXPECT_EQ(JoystickCount(), 2);
    EXPECT_TRUE(JoyDown(0, late));
}

// The script's taps go the way real ones do (platform/input.h); its SetKey and the like let go at
// once, as a release after the program has read the press.
TEST_F(Input, ScriptedTapsWaitForAWholeFrameThatAsksAndSetReleasesAreAtOnce) {
    using namespace platform;
    ASSERT_TRUE(OpenGraphics(64, 48));
    const int port = headless::AddJoystick();
    ASSERT_EQ(JoystickCount(), 1);
    struct Case {
        const char* Name;
        std::function<void()> Tap;
        std::function<void(bool)> Set;
        std::function<bool()> Down;
    };
    const Case cases[] = {
        {"key", [] { headless::TapKey(13); }, [](bool d) { headless::SetKey(13, d); }, [] { return KeyDown(13); }},
        {"mouse", [] { headless::TapMouseButton(3); }, [](bool d) { headless::SetMouseButton(3, d); },
         [] { return MouseDown(3); }},
        {"joystick", [&] { headless::TapJoyButton(port, 5); }, [&](bool d) { headless::SetJoyButton(port, 5, d); },
         [&] { return JoyDown(5, port); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Tap();
        EXPECT_TRUE(c.Down());
        Flip(0);  // the frame the tap came in
        EXPECT_TRUE(c.Down());
        Flip(0);  // a whole frame that asked
        EXPECT_FALSE(c.Down());

        c.Set(true);
        EXPECT_TRUE(c.Down());
        c.Set(false);
        EXPECT_FALSE(c.Down());
    }
    EXPECT_EQ(GetChar(), 13);  // the tapped Enter typed its code, as a real one does
}

TEST_F(Input, CloseRequestIsReportedOnceAndSuspensionFollowsTheScript) {
    using namespace platform;
    EXPECT_FALSE(AppTerminate());
    headless::RequestClose();
    EXPECT_TRUE(AppTerminate());
    EXPECT_FALSE(AppTerminate());
    EXPECT_FALSE(AppSuspended());
    headless::SetSuspended(true);
    EXPECT_TRUE(AppSuspended());
}

TEST_F(Input, ResetClearsEverything) {
    using namespace platform;
    headless::SetKey(65, true);
    headless::TypeChar('a');
    headless::SetMouseButton(2, true);
    headless::AddJoystick();
    headless::RequestClose();
    headless::Reset();
    EXPECT_FALSE(KeyDown(65));
    EXPECT_EQ(GetChar(), 0);
    EXPECT_FALSE(MouseDown(2));
    EXPECT_EQ(JoystickCount(), 0);
    EXPECT_FALSE(AppTerminate());
}

}  // namespace
