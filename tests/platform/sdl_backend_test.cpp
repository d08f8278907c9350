// The SDL back-end on SDL's dummy video driver: a real window and renderer, real event
// translation. The back-end is chosen before anything else of the platform runs.
#include "framework/system/input.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/support/sdl_events.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform;

class SdlBackend : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL's dummy video driver and software renderer: the off-screen driver loads and unloads a
        // GL driver, which leaves allocations the leak checker cannot attribute.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        // The dummy driver's window never has the keyboard focus, without which SDL ignores
        // joystick presses.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        SelectBackend(Backend::Sdl);
        OpenGraphics(160, 120);  // once: opening a window is the slow part
    }
    static void TearDownTestSuite() { CloseGraphics(); }
    void SetUp() override {
        if (!GraphicsOpen()) GTEST_SKIP() << "no SDL video driver here";
        SetVirtualResolution(80, 60);  // the window is twice the virtual size
        FlushKeys();
        FlushMouse();
        while (GetChar() != 0) {
        }
    }
};

TEST_F(SdlBackend, KeysArriveByVirtualKeyCode) {
    sdlevents::PushKey(4, true);    // A
    sdlevents::PushKey(229, true);  // right Shift
    EXPECT_TRUE(KeyDown(65));
    EXPECT_TRUE(KeyDown(161));
    EXPECT_TRUE(KeyDown(16));
    sdlevents::PushKey(4, false);
    EXPECT_FALSE(KeyDown(65));
    sdlevents::PushKey(300, true);  // no such key: nothing happens
    EXPECT_FALSE(KeyDown(0));
}

TEST_F(SdlBackend, TypedTextBecomesLatin1AndEditingKeysQueueCodes) {
    sdlevents::PushText("a\xC3\xA9\xE2\x82\xAC");  // a, e acute, euro sign (not Latin-1: dropped)
    sdlevents::PushKey(42, true);                  // Backspace
    sdlevents::PushKey(42, true, true);            // its auto-repeat types again
    sdlevents::PushKey(40, true);                  // Return
    sdlevents::PushKey(41, true);                  // Escape
    const int expected[] = {'a', 0xE9, 8, 8, 13, 27};
    for (int ch : expected) EXPECT_EQ(GetChar(), ch);
    EXPECT_EQ(GetChar(), 0);
}

TEST_F(SdlBackend, HeldKeyForgottenByFlushStaysUpThroughRepeats) {
    sdlevents::PushKey(44, true);
    EXPECT_TRUE(KeyDown(32));
    FlushKeys();
    sdlevents::PushKey(44, true, true);
    EXPECT_FALSE(KeyDown(32));
}

TEST_F(SdlBackend, MouseInVirtualUnits) {
    sdlevents::PushMouseMotion(100, 60);
    EXPECT_FLOAT_EQ(MouseX(), 50);
    EXPECT_FLOAT_EQ(MouseY(), 30);
    sdlevents::PushMouseButton(2, true, 100, 60);
    EXPECT_TRUE(MouseDown(2));
    EXPECT_FALSE(MouseDown(1));
    sdlevents::PushMouseButton(2, false, 100, 60);
    EXPECT_FALSE(MouseDown(2));
    const int z = MouseZ();
    sdlevents::PushWheel(2);
    EXPECT_EQ(MouseZ(), z + 2);
}

TEST_F(SdlBackend, CloseRequestIsReportedOnceAndFocusSuspends) {
    sdlevents::PushCloseRequest();
    EXPECT_TRUE(AppTerminate());
    EXPECT_FALSE(AppTerminate());
    sdlevents::PushFocus(false);
    EXPECT_TRUE(AppSuspended());
    sdlevents::PushFocus(true);
    EXPECT_FALSE(AppSuspended());
}

TEST_F(SdlBackend, DrawsAndReadsBackThroughTheWindowRenderer) {
    SetBlend(SolidBlend);
    SetColor(0, 0, 0);
    DrawRect(0, 0, 80, 60);
    SetColor(255, 0, 0);
    DrawRect(10, 10, 5, 5);  // window 20..29
    const Pixmap grabbed = GrabPixmap(0, 0, 160, 120);
    ASSERT_EQ(grabbed.Width, 160);
    EXPECT_EQ(grabbed.Read(25, 25), Argb(255, 255, 0, 0));
    EXPECT_EQ(grabbed.Read(31, 25), Argb(255, 0, 0, 0));
    Flip(0);
    EXPECT_EQ(GraphicsHertz(), 60);
}

// Black, and red over the lower right quarter of a picture w x h.
void DrawQuarter(float w, float h) {
    SetBlend(SolidBlend);
    SetColor(0, 0, 0);
    DrawRect(0, 0, w, h);
    SetColor(255, 0, 0);
    DrawRect(w / 2, h / 2, w / 2, h / 2);
}

// The window of the suite again, whatever a test did to it.
class SuiteWindowAfterwards {
public:
    ~SuiteWindowAfterwards() {
        OpenGraphics(160, 120);
        SetVirtualResolution(80, 60);
    }
};

// SDL's dummy display has one mode, 1024 x 768, and cannot switch to any other, as an X server
// without mode changes (Xvfb) cannot. A full-screen mode of another size is shown as a real mode
// change would show it: the whole picture stretched over the whole screen, whatever the aspect;
// the program keeps working in the mode's terms (its size, the virtual resolution, grabs, the mouse).
TEST_F(SdlBackend, AFullScreenModeTheDisplayCannotSwitchToIsStretchedOverTheScreen) {
    SuiteWindowAfterwards restore;
    const DisplayMode desktop = DesktopMode();
    if (desktop.Width != 1024 || desktop.Height != 768) GTEST_SKIP() << "not SDL's dummy display";
    struct Mode {
        int Width, Height;
    };
    for (const Mode mode : {Mode{1440, 900}, Mode{640, 480}, Mode{800, 800}, Mode{1024, 768}}) {
        SCOPED_TRACE(std::to_string(mode.Width) + " x " + std::to_string(mode.Height));
        const float w = float(mode.Width), h = float(mode.Height);
        ASSERT_TRUE(OpenGraphics(mode.Width, mode.Height, 32, 60));
        EXPECT_EQ(GraphicsWidth(), mode.Width);
        EXPECT_EQ(GraphicsHeight(), mode.Height);
        EXPECT_EQ(VirtualResolutionWidth(), w);
        EXPECT_EQ(VirtualResolutionHeight(), h);

        DrawQuarter(w, h);
        const sdlevents::ShownWindow shown = sdlevents::Shown();
        EXPECT_EQ(shown.Width, 1024);
        EXPECT_EQ(shown.Height, 768);
        ASSERT_EQ(shown.Pixels.Width, 1024);
        ASSERT_EQ(shown.Pixels.Height, 768);
        const std::uint32_t red = Argb(255, 255, 0, 0), black = Argb(255, 0, 0, 0);
        EXPECT_EQ(shown.Pixels.Read(1023, 767), red);  // the screen's corner
        EXPECT_EQ(shown.Pixels.Read(514, 386), red);
        EXPECT_EQ(shown.Pixels.Read(509, 381), black);
        EXPECT_EQ(shown.Pixels.Read(1023, 381), black);
        EXPECT_EQ(shown.Pixels.Read(509, 767), black);

        const Pixmap grabbed = GrabPixmap(0, 0, mode.Width, mode.Height);
        ASSERT_EQ(grabbed.Width, mode.Width);
        ASSERT_EQ(grabbed.Height, mode.Height);
        EXPECT_EQ(grabbed.Read(mode.Width - 1, mode.Height - 1), red);
        EXPECT_EQ(grabbed.Read(mode.Width / 2, mode.Height / 2), red);
        EXPECT_EQ(grabbed.Read(mode.Width / 2 - 1, mode.Height / 2 - 1), black);
        EXPECT_EQ(grabbed.Read(mode.Width / 2 - 1, mode.Height - 1), black);

        sdlevents::PushMouseMotion(1023, 767);
        EXPECT_NEAR(MouseX(), 1023.0f * w / 1024.0f, 0.01f);
        EXPECT_NEAR(MouseY(), 767.0f * h / 768.0f, 0.01f);
        // A virtual resolution of the program's own stretches over the screen as well.
        SetVirtualResolution(1280, 720);
        DrawQuarter(1280, 720);
        EXPECT_EQ(sdlevents::Shown().Pixels.Read(514, 386), red);
        EXPECT_NEAR(MouseX(), 1023.0f * 1280.0f / 1024.0f, 0.01f);
    }
}

// A window that changes its size after it was opened (a window manager made it full screen late)
// still shows the whole picture from the next frame on, however the frame was presented: at once,
// on the display's vertical sync (the graphics at the display's rate, as a full-screen game runs),
// or paced by sleeping (at another rate).
TEST_F(SdlBackend, AWindowResizedAfterOpeningShowsTheWholePicture) {
    SuiteWindowAfterwards restore;
    struct Case {
        const char* What;
        int Hertz, Sync;
    };
    for (const Case c :
         {Case{"at once", 60, 0}, Case{"on the vertical sync", 60, -1}, Case{"paced by sleeping", 50, -1}}) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(OpenGraphics(160, 120, 0, c.Hertz));
        SetVirtualResolution(80, 60);
        sdlevents::ResizeWindow(320, 240);
        Flip(c.Sync);
        if (sdlevents::Shown().Pixels.Width != 320) GTEST_SKIP() << "the driver keeps the window's size";
        EXPECT_EQ(GraphicsWidth(), 160);
        EXPECT_EQ(GraphicsHeight(), 120);
        DrawQuarter(80, 60);
        const sdlevents::ShownWindow shown = sdlevents::Shown();
        ASSERT_EQ(shown.Pixels.Height, 240);
        EXPECT_EQ(shown.Pixels.Read(319, 239), Argb(255, 255, 0, 0));
        EXPECT_EQ(shown.Pixels.Read(161, 121), Argb(255, 255, 0, 0));
        EXPECT_EQ(shown.Pixels.Read(158, 118), Argb(255, 0, 0, 0));
    }
}

TEST_F(SdlBackend, JoystickQueriesWithoutJoysticksAnswerZero) {
    EXPECT_GE(platform::JoystickCount(), 0);
    const int missing = platform::JoystickCount();
    EXPECT_FALSE(JoyDown(0, missing));
    EXPECT_EQ(JoyX(missing), 0.0f);
    EXPECT_EQ(JoyHat(missing), -1);
}

// One kind of press: its events pushed into SDL's queue, the platform's query and the latched hit.
struct Control {
    const char* Name;
    std::function<void(bool)> Push;
    std::function<bool()> Down;
    std::function<int()> Hit;
};

std::vector<Control> Controls(bool withJoystick) {
    std::vector<Control> controls = {
        {"Enter", [](bool d) { sdlevents::PushKey(40, d); }, [] { return KeyDown(13); }, [] { return KeyHitOnce(13); }},
        {"left button", [](bool d) { sdlevents::PushMouseButton(1, d, 10, 10); }, [] { return MouseDown(1); },
         [] { return MouseHitOnce(1); }},
    };
    if (withJoystick)
        controls.push_back({"joystick button", [](bool d) { sdlevents::PushJoyButton(0, 2, d); },
                            [] { return JoyDown(2, 0); }, [] { return JoyHitOnce(2, 0); }});
    return controls;
}

// A virtual joystick for the test's length, when SDL can make one.
class WithJoystick {
public:
    WithJoystick() : attached_(sdlevents::AttachJoystick()) { ::JoystickCount = platform::JoystickCount(); }
    ~WithJoystick() {
        sdlevents::DetachJoystick();
        ::JoystickCount = 0;
        ResetInputLatches();
    }
    bool Attached() const { return attached_; }

private:
    bool attached_;
};

// Press and release in one pump, as a touchpad tap or a synthetic click sends them: the press reads
// down for the rest of its frame and the whole next one, and a hit is reported once, whichever
// caller asks first and however often callers ask in a frame.
TEST_F(SdlBackend, APressAndReleaseInOnePumpIsOneHit) {
    WithJoystick joystick;
    for (const Control& c : Controls(joystick.Attached())) {
        SCOPED_TRACE(c.Name);
        ResetInputLatches();
        EXPECT_EQ(c.Hit(), 0);  // asked before the tap came: the update pass of its frame
        c.Push(true);
        c.Push(false);
        EXPECT_TRUE(c.Down());  // a later caller of the same frame sees it, without a hit
        Flip(0);
        int hits = 0;
        for (int frame = 0; frame < 4; ++frame) {
            hits += c.Hit();  // the update pass
            hits += c.Hit();  // the render pass
            EXPECT_EQ(c.Down(), frame == 0) << "frame " << frame;
            Flip(0);
        }
        EXPECT_EQ(hits, 1);
    }
}

// Two quick presses within one pump (slow frames, quick fingers), the second one a tap or still
// held: each is a hit of its own, in turn, with a frame that sees the key up between them.
TEST_F(SdlBackend, TwoPressesInOnePumpAreTwoHits) {
    WithJoystick joystick;
    for (const Control& c : Controls(joystick.Attached())) {
        for (bool secondHeld : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (secondHeld ? ", the second held" : ", two taps"));
            ResetInputLatches();
            c.Push(true);
            c.Push(false);
            c.Push(true);
            if (!secondHeld) c.Push(false);
            std::vector<int> hits;
            std::vector<bool> down;
            for (int frame = 0; frame < 6; ++frame) {
                hits.push_back(c.Hit());
                down.push_back(c.Down());
                Flip(0);
            }
            EXPECT_EQ(hits, (std::vector<int>{1, 0, 0, 1, 0, 0}));
            EXPECT_EQ(down, (std::vector<bool>{true, true, false, true, secondHeld, secondHeld}));
            if (secondHeld) {
                c.Push(false);
                EXPECT_FALSE(c.Down());  // seen: the release is at once
            }
        }
    }
}

// The release comes in a later pump, but no query saw the press in between (the program asked for
// other keys): it waits as a tap's does.
TEST_F(SdlBackend, AReleaseBeforeAnyQuerySawThePressWaits) {
    for (const Control& c : Controls(false)) {
        SCOPED_TRACE(c.Name);
        c.Push(true);
        PollSystem();
        c.Push(false);
        EXPECT_TRUE(c.Down());
        Flip(0);
        EXPECT_TRUE(c.Down());
        Flip(0);
        EXPECT_FALSE(c.Down());
    }
}

// A key held across frames behaves as it always did: one hit, the repeats after 25 calls, and up as
// soon as its release arrives.
TEST_F(SdlBackend, AKeyHeldAcrossFramesGivesTheSameHitsAndLetsGoAtOnce) {
    ResetInputLatches();
    sdlevents::PushKey(79, true);  // right cursor
    std::vector<int> repeats;
    for (int frame = 0; frame < 30; ++frame) {
        repeats.push_back(KeyRepeat(39));
        Flip(0);
    }
    std::vector<int> expected(30, 0);
    expected[0] = 2;
    for (int frame = 25; frame < 30; ++frame) expected[std::size_t(frame)] = 1;
    EXPECT_EQ(repeats, expected);
    sdlevents::PushKey(79, false);
    EXPECT_FALSE(KeyDown(39));
    EXPECT_EQ(KeyRepeat(39), 0);
    sdlevents::PushKey(79, true);
    EXPECT_EQ(KeyRepeat(39), 2);
    sdlevents::PushKey(79, false);
}

// A tap that nothing asks for does not wait for ever: after three whole frames it is let go, so it
// cannot act much later when something starts asking.
TEST_F(SdlBackend, ATapNothingAsksForIsLetGo) {
    sdlevents::PushKey(40, true);
    sdlevents::PushKey(40, false);
    PollSystem();
    for (int frame = 0; frame < 4; ++frame) Flip(0);  // the frame it came in and three whole ones
    EXPECT_FALSE(KeyDown(13));
}

// Left Ctrl and Q, their events all in SDL's queue before one pump: Q counts as pressed while Ctrl
// was held by the order in which they came, and SDL's auto-repeat adds no press.
TEST_F(SdlBackend, APressWhileAnotherKeyIsHeldGoesByTheOrderOfTheEvents) {
    constexpr int kCtrlScancode = 224, kQScancode = 20, kQ = 81;
    struct Event {
        int Scancode;
        bool Down;
    };
    struct Case {
        const char* Name;
        std::vector<Event> Events;
        bool WhileHeld;
    };
    const Case cases[] = {
        {"Ctrl, Q, Q up, Ctrl up",
         {{kCtrlScancode, true}, {kQScancode, true}, {kQScancode, false}, {kCtrlScancode, false}},
         true},
        {"Ctrl, Q, Ctrl up, Q up",
         {{kCtrlScancode, true}, {kQScancode, true}, {kCtrlScancode, false}, {kQScancode, false}},
         true},
        {"Ctrl tapped before Q",
         {{kCtrlScancode, true}, {kCtrlScancode, false}, {kQScancode, true}, {kQScancode, false}},
         false},
        {"Q before Ctrl",
         {{kQScancode, true}, {kCtrlScancode, true}, {kQScancode, false}, {kCtrlScancode, false}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const Event& e : c.Events) sdlevents::PushKey(e.Scancode, e.Down);
        EXPECT_EQ(KeyPressedWhileHeld(kQ, LeftControlKey), c.WhileHeld);
        EXPECT_FALSE(KeyPressedWhileHeld(kQ, LeftControlKey));  // reported once
        EXPECT_TRUE(KeyDown(kQ));                               // the tap waits for a frame as ever
        for (int frame = 0; frame < 4; ++frame) Flip(0);
    }
    sdlevents::PushKey(kCtrlScancode, true);
    sdlevents::PushKey(kQScancode, true);
    sdlevents::PushKey(kQScancode, true, true);
    EXPECT_TRUE(KeyPressedWhileHeld(kQ, LeftControlKey));
    EXPECT_FALSE(KeyPressedWhileHeld(kQ, LeftControlKey));
    sdlevents::PushKey(kQScancode, false);
    sdlevents::PushKey(kCtrlScancode, false);
}

// A joystick button as its device reports it: SDL turns the change into an event at the next pump.
TEST_F(SdlBackend, AJoystickButtonHeldOnTheDeviceIsDownUntilItsRelease) {
    WithJoystick joystick;
    if (!joystick.Attached()) GTEST_SKIP() << "SDL cannot make a virtual joystick here";
    ResetInputLatches();
    sdlevents::SetJoystickButton(3, true);
    EXPECT_EQ(JoyHitOnce(3, 0), 1);
    EXPECT_EQ(JoyButtons(0), 1u << 3);
    Flip(0);
    EXPECT_TRUE(JoyDown(3, 0));
    EXPECT_EQ(JoyHitOnce(3, 0), 0);
    sdlevents::SetJoystickButton(3, false);
    EXPECT_FALSE(JoyDown(3, 0));
    EXPECT_EQ(JoyButtons(0), 0u);
}

// START held down while the game closed its window: SDL never delivered the release and still
// believes the button down, so it drops the next press of it as a repeat. The program's button comes
// up, and the release SDL delivers next stands for the whole click.
TEST_F(SdlBackend, AReleaseLostWithAClosedWindowLeavesTheNextClickWhole) {
    ResetInputLatches();
    sdlevents::PushMouseButton(1, true, 10, 10);
    EXPECT_EQ(MouseHitOnce(1), 1);  // START
    Flip(0);
    EXPECT_EQ(MouseHitOnce(1), 0);
    Flip(0);
    sdlevents::ReleaseLostWithWindow(1);
    EXPECT_FALSE(MouseDown(1));
    EXPECT_EQ(MouseHitOnce(1), 0);

    sdlevents::PushMouseButton(1, false, 10, 10);  // the next click: SDL passes on only its release
    EXPECT_EQ(MouseHitOnce(1), 1);
    Flip(0);
    EXPECT_TRUE(MouseDown(1));
    Flip(0);
    EXPECT_EQ(MouseDownClearHit(1), 0);

    sdlevents::PushMouseButton(1, true, 10, 10);  // and the click after that is an ordinary one
    EXPECT_EQ(MouseHitOnce(1), 1);
    sdlevents::PushMouseButton(1, false, 10, 10);
}

TEST_F(SdlBackend, ClipboardRoundTripsLatin1WhenAvailable) {
    SetClipboardText("caf\xE9");
    const std::string text = GetClipboardText();
    if (text.empty()) GTEST_SKIP() << "the off-screen driver has no clipboard";
    EXPECT_EQ(text, "caf\xE9");
}

}  // namespace
