// The SDL back-end on SDL's dummy video driver: a real window and renderer, real event
// translation. The back-end is chosen before anything else of the platform runs.
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sdl_events_for_tests.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace platform;

class SdlBackend : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL's dummy video driver and software renderer: the off-screen driver loads and unloads a
        // GL driver, which leaves allocations the leak checker cannot attribute.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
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

TEST_F(SdlBackend, JoystickQueriesWithoutJoysticksAnswerZero) {
    EXPECT_GE(JoystickCount(), 0);
    const int missing = JoystickCount();
    EXPECT_FALSE(JoyDown(0, missing));
    EXPECT_EQ(JoyX(missing), 0.0f);
    EXPECT_EQ(JoyHat(missing), -1);
}

TEST_F(SdlBackend, ClipboardRoundTripsLatin1WhenAvailable) {
    SetClipboardText("caf\xE9");
    const std::string text = GetClipboardText();
    if (text.empty()) GTEST_SKIP() << "the off-screen driver has no clipboard";
    EXPECT_EQ(text, "caf\xE9");
}

}  // namespace
