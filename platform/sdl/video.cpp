// Starting SDL's video system on the display the player has.
//
// Left to itself, SDL takes the first of its video drivers that starts. When the X server cannot be
// reached at that moment it goes on down its list to the offscreen driver, which always starts: the
// program then runs without a visible window, and its message boxes fail (SDL's X11 box reads that
// driver's display as an X11 one). An X server may well refuse a connection for a moment: one
// without a window manager resets itself when its last client leaves, and drops a connection made
// meanwhile. That is what happens when the game ends just as the update manager it started
// connects, or the other way round.
//
// So when SDL_VIDEODRIVER names no driver and the environment names a display, the video system is
// started on that display's driver only (X11 for DISPLAY, Wayland for WAYLAND_DISPLAY), trying again
// for a few seconds, and never falls back to a driver without a window. SDL_VIDEODRIVER, when set,
// is taken as it is, and without any display variable SDL chooses as it does.
#include "platform/os/os.h"
#include "platform/os/termination.h"
#include "platform/sdl/sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform::detail::sdl {

namespace {

// How long a display is tried, and the pause between tries (doubled each time up to the longest).
constexpr double kTryForMs = 5000;
constexpr double kFirstPauseMs = 50, kLongestPauseMs = 500;

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

bool StartVideo() {
    WatchTerminationRequests();
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // A software renderer draws into the window's surface. Left to itself, SDL shows that surface
    // on X11 by uploading it into a texture of a hidden OpenGL renderer, which on a machine without
    // a graphics card is Mesa's rasteriser (more than a third of a software frame's time); the
    // window system's own shared-memory image shows it for the price of a copy. The environment
    // variable of the same name still overrides this.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::vector<const char*> drivers;
    if (!Named("SDL_VIDEODRIVER")) {
        if (Named("DISPLAY")) drivers.push_back("x11");
        if (Named("WAYLAND_DISPLAY")) drivers.push_back("wayland");
    }
    if (drivers.empty()) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        std::fprintf(stderr, "Cannot start the video system: %s\n", SDL_GetError());
        return false;
    }
    const double until = os::SteadyMilliseconds() + kTryForMs;
    std::string errors;
    for (double pause = kFirstPauseMs;; pause = std::min(pause * 2, kLongestPauseMs)) {
        errors.clear();
        for (const char* driver : drivers) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!started) errors += std::string(errors.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            if (started) return true;
        }
        if (os::SteadyMilliseconds() + pause > until || TerminationRequested()) break;
        os::PreciseSleep(pause);
    }
    std::fprintf(stderr, "Cannot start the video system on the display (%s)\n", errors.c_str());
    return false;
}

}  // namespace platform::detail::sdl
