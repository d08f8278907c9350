// SDL back-end of the display: a real window (or full screen) with SDL's renderer.
// Cannot do: a depth other than what the desktop runs at in a window (the depth only picks the
// full-screen mode); a refresh rate the display does not offer (the nearest mode is used, and Flip
// paces by sleeping); a full-screen size the display cannot switch to (the display's nearest mode
// is used, and the picture of the asked size is stretched over it); a window icon from anything but
// a pixmap.
#include "platform/clock.h"
#include "platform/detail/input_state.h"
#include "platform/detail/pacing.h"
#include "platform/detail/render.h"
#include "platform/os/termination.h"
#include "platform/sdl/sdl.h"

#include <cstdio>

namespace platform::detail::sdl {

namespace {
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
int displayHertz = 60;
bool vsyncOn = false;
bool captionShown = true;
FramePacer pacer;
VerticalSyncPacer vsyncPacer;

bool InitVideo() { return StartVideo(); }

int DepthOf(Uint32 format) { return int(SDL_BITSPERPIXEL(format)); }

void SetVSync(bool on) {
    if (on == vsyncOn || !renderer) return;
    if (SDL_RenderSetVSync(renderer, on ? 1 : 0) == 0) vsyncOn = on;
}
}  // namespace

DisplayMode Desktop() {
    if (!InitVideo()) return DisplayMode{};
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return DisplayMode{};
    return DisplayMode{mode.w, mode.h, DepthOf(mode.format), EffectiveHertz(mode.refresh_rate)};
}

std::vector<DisplayMode> Modes() {
    std::vector<DisplayMode> modes;
    if (!InitVideo()) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            modes.push_back(DisplayMode{mode.w, mode.h, DepthOf(mode.format), mode.refresh_rate});
    }
    return modes;
}

namespace {
// The display mode a full-screen window in width x height is shown in: the display's nearest one,
// which is another size where the display cannot switch to the asked one (an X server such as Xvfb
// offers only its own), or the desktop's when none is near.
SDL_DisplayMode FullScreenMode(int width, int height, int depth, int hertz) {
    SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, width, height, hertz, nullptr};
    if (depth == 16) want.format = SDL_PIXELFORMAT_RGB565;
    SDL_DisplayMode shown{};
    if (SDL_GetClosestDisplayMode(0, &want, &shown)) return shown;
    if (SDL_GetDesktopDisplayMode(0, &shown) == 0) return shown;
    return want;
}

// Presents the frame; the picture of the next one is stretched over the size the renderer then has
// (a window manager may make a full-screen window the screen's size only after it was opened).
void PresentAndFollowSize() {
    SDL_RenderPresent(renderer);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0) CanvasResized(w, h);
}
}  // namespace

bool Open(int width, int height, int depth, int hertz) {
    if (!InitVideo()) return false;
    const bool fullScreen = depth != 0;
    // A full-screen window is made the size of the mode it is shown in: SDL takes a window of another
    // size as resized to the mode, but without a window manager nothing resizes it, and it stays a
    // smaller window in the middle of the screen while SDL draws for the whole screen. The picture
    // of width x height is stretched over whatever the renderer then draws (CanvasOpened).
    const SDL_DisplayMode shown = fullScreen ? FullScreenMode(width, height, depth, hertz) : SDL_DisplayMode{};
    const int windowWidth = fullScreen ? shown.w : width, windowHeight = fullScreen ? shown.h : height;
    window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
                              fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
    if (!window) {
        std::fprintf(stderr, "Cannot open a %dx%d window: %s\n", width, height, SDL_GetError());
        return false;
    }
    if (fullScreen) SDL_SetWindowDisplayMode(window, &shown);
    SDL_DisplayMode current{};
    displayHertz = 60;
    if (SDL_GetWindowDisplayMode(window, &current) == 0) displayHertz = EffectiveHertz(current.refresh_rate);
    if (!fullScreen) {
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) == 0)
            displayHertz = EffectiveHertz(desktop.refresh_rate);
    }
    vsyncOn = displayHertz == hertz;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsyncOn ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, vsyncOn ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer) {
        std::fprintf(stderr, "Cannot draw into the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    int outW = windowWidth, outH = windowHeight;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_StartTextInput();
    MatchPointerButtons();
    captionShown = true;
    pacer.Restart();
    vsyncPacer.Restart();
    CanvasOpened(renderer, width, height, outW, outH, depth, hertz);
    return true;
}

void Close() {
    // Events already made for this window (a button released over it) still reach the program:
    // once the window is gone, SDL drops them.
    PumpSdlEvents();
    CanvasClosing();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
}

void Present(int sync) {
    if (!renderer) return;
    const int graphicsHertz = CurrentCanvas().Hertz;
    FlipPacing pacing = ChooseFlipPacing(sync, displayHertz, graphicsHertz);
    // A minimised or hidden window may present without waiting for a blank: sleep instead of spinning.
    if (pacing == FlipPacing::VerticalSync && Input().Suspended) pacing = FlipPacing::Sleep;
    switch (pacing) {
        case FlipPacing::Immediate:
            SetVSync(false);
            pacer.Restart();
            break;
        case FlipPacing::VerticalSync: {
            SetVSync(true);
            if (!vsyncOn) {  // no vsync to be had
                Delay(pacer.WaitBeforePresent(PreciseMillisecs(), graphicsHertz));
                break;
            }
            Delay(vsyncPacer.WaitBeforePresent(PreciseMillisecs(), graphicsHertz));
            const double asked = PreciseMillisecs();
            PresentAndFollowSize();
            vsyncPacer.Presented(asked, PreciseMillisecs(), graphicsHertz);
            return;
        }
        case FlipPacing::Sleep:
            SetVSync(false);
            Delay(pacer.WaitBeforePresent(PreciseMillisecs(), graphicsHertz));
            break;
    }
    PresentAndFollowSize();
}

void SetTitle(const std::string& title) {
    if (window) SDL_SetWindowTitle(window, title.c_str());
}

bool SetIcon(const Pixmap& icon) {
    if (!window || icon.Empty()) return false;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.Pixels.data()), icon.Width, icon.Height, 32,
                                           icon.Width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

void SetTopmost(bool topmost) {
    if (window) SDL_SetWindowAlwaysOnTop(window, topmost ? SDL_TRUE : SDL_FALSE);
}

void ToggleCaption() {
    if (!window) return;
    captionShown = !captionShown;
    SDL_SetWindowBordered(window, captionShown ? SDL_TRUE : SDL_FALSE);
}

void ShowPointer(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

bool WindowSize(float& width, float& height) {
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    width = float(w);
    height = float(h);
    return true;
}

}  // namespace platform::detail::sdl
