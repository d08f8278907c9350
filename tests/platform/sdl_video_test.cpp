// The SDL back-end's video system and message boxes against the displays it may meet: a display
// that cannot be reached, and a video driver without a window. SDL's state lasts for the process,
// so the cases run in order in this program of their own.
#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"

#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

// When the display the environment names cannot be reached, there is no window, rather than one
// that nobody can see: SDL is not let fall back to a driver without a window.
TEST(SdlVideo, ADisplayThatCannotBeReachedGivesNoWindowAndNoStandIn) {
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt), display("DISPLAY", ":9876"),
        wayland("WAYLAND_DISPLAY", std::nullopt), answers("QUELLAR_DIALOG_ANSWERS", std::nullopt);
    SelectBackend(Backend::Sdl);
    EXPECT_FALSE(OpenGraphics(160, 120));
    EXPECT_FALSE(GraphicsOpen());
    SelectBackend(Backend::Headless);
}

// SDL's X11 box takes the running video driver's display for an X11 one (its process crashes on the
// data of a driver without a window, such as the offscreen or the dummy one), so under such a driver
// no box is tried: the question counts as its asker chose.
TEST(SdlVideo, UnderADriverWithoutAWindowQuestionsCountAsTheirAskerChose) {
    // SDL's dummy driver and software renderer (the offscreen driver loads and unloads a GL driver,
    // which leaves allocations the leak checker cannot attribute).
    testsupport::ScopedEnv driver("SDL_VIDEODRIVER", "dummy"), renderer("SDL_RENDER_DRIVER", "software"),
        display("DISPLAY", ":9876"), answers("QUELLAR_DIALOG_ANSWERS", std::nullopt);
    SelectBackend(Backend::Sdl);
    ASSERT_TRUE(OpenGraphics(160, 120));
    EXPECT_TRUE(Confirm("Do you want to (re)start Quellar", false, IfNotShown::Yes));
    EXPECT_FALSE(Confirm("Do you want to install?", false, IfNotShown::No));
    Notify("A notice goes to standard error.");
    CloseGraphics();
    SelectBackend(Backend::Headless);
}
