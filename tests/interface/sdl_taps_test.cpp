// Quick presses from SDL's own event queue (SDL's dummy video driver: a real window, real event
// translation) reach the widgets through the engine: a press and its release in one pump, as a
// touchpad tap or a synthetic click sends them, act once, as a press held across frames does.
#include "framework/gui/guipage.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "framework/scene/playfield.h"
#include "framework/system/input.h"
#include "interface/widgets/links.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "tests/support/sdl_events.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

namespace sdlevents = platform::sdlevents;

int Hits = 0, Clicks = 0;

template <class Base>
struct Counted : Base {
    int OnMouseHit1() override {
        ++Hits;
        return 0;
    }
};

void CountClick(GuiSound sound) {
    if (sound == GuiSound::Click) ++Clicks;
}

class SdlTaps : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The dummy driver and software renderer, as the platform's own SDL tests use.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        platform::SelectBackend(platform::Backend::Sdl);
        platform::OpenGraphics(320, 240);
    }
    static void TearDownTestSuite() { platform::CloseGraphics(); }

    void SetUp() override {
        if (!platform::GraphicsOpen()) GTEST_SKIP() << "no SDL video driver here";
        platform::SetVirtualResolution(320, 240);  // window pixels are virtual ones
        platform::FlushKeys();
        platform::FlushMouse();
        ResetInputLatches();
        GuiMouseMode = 1;
        AutoMouseEnabled = 0;  // the pointer stays in charge
        GuiSoundPlayer = CountClick;
        Hits = Clicks = 0;
        InitSpriteImages();
        engine = New<mTEngine>();
        playfield = New<mTPlayfield>();
        playfield->AddLast(nullptr);
        Frame();  // the pointer's start position is no move
    }
    void TearDown() override {
        GuiSoundPlayer = nullptr;
        playfield.reset();
        engine.reset();
        CurrentEngine.reset();
    }

    template <class T>
    std::shared_ptr<T> Add(float x, float y) {
        auto widget = New<T>();
        widget->x = x;
        widget->y = y;
        widget->AddLast(playfield.get(), 0);
        return widget;
    }
    // Whole frames as the run loop makes them: an update, a render and the frame's end.
    static void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            EngineUpdate();
            EngineRender();
            platform::Flip(0);
        }
    }

    std::shared_ptr<mTEngine> engine;
    std::shared_ptr<mTPlayfield> playfield;
};

TEST_F(SdlTaps, AClickWithinOnePumpActsOnceOnALinkAndAButton) {
    auto link = Add<Counted<mTGuiTyperLink>>(10, 10);
    link->Text = "START";
    auto button = Add<Counted<mTGuiButton>>(10, 100);
    button->ImagePointer = platform::CreateImage(platform::Pixmap(40, 20, 0xFFFFFFFFu), 0);
    for (const auto& [name, y] : {std::pair<const char*, int>{"link", 14}, {"button", 110}}) {
        SCOPED_TRACE(name);
        Hits = Clicks = 0;
        sdlevents::PushMouseMotion(15, y);
        Frame();
        sdlevents::PushMouseButton(1, true, 15, y);
        sdlevents::PushMouseButton(1, false, 15, y);
        Frame(5);
        EXPECT_EQ(Hits, 1);
        EXPECT_EQ(Clicks, 1);
        EXPECT_FALSE(platform::MouseDown(1));
    }
}

// The confirm key on the focused link: tapped within one pump, or held across many frames (the
// press repeats as SDL sends it), it acts once either way; and a second tap acts again.
TEST_F(SdlTaps, TheConfirmKeyActsOnceOnTheFocusedLinkTappedOrHeld) {
    playfield->GuiKeyboardSupportEnabled(0);
    auto link = Add<Counted<mTGuiTyperLink>>(10, 10);
    link->Text = "OPTIONS";
    link->GuiKeyboardSupportEnabled = 1;
    playfield->CurrentGuiPage()->KeyboardCurrentItem = link;
    Frame();
    constexpr int Return = 40;  // its scancode
    for (int heldFrames : {0, 30, 0}) {
        SCOPED_TRACE(heldFrames ? "held" : "tapped");
        Hits = Clicks = 0;
        sdlevents::PushKey(Return, true);
        for (int frame = 0; frame < heldFrames; ++frame) {
            Frame();
            sdlevents::PushKey(Return, true, true);
        }
        sdlevents::PushKey(Return, false);
        Frame(5);
        EXPECT_EQ(Hits, 1);
        EXPECT_EQ(Clicks, 1);
        EXPECT_FALSE(platform::KeyDown(13));
    }
}

}  // namespace
