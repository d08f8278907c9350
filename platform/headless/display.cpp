// Headless back-end of the display: a software renderer drawing into a surface in memory, so tests
// read back real pixels. The desktop and its modes are scripted.
// Cannot do: windows (title, icon, topmost, caption and pointer calls do nothing; setting an icon
// reports success); vertical sync (Flip presents at once and only counts; the clock is not moved);
// full screen (a depth is only recorded). SDL's software renderer draws rotated images and shapes
// other than rectangles (ovals, lines, polygons) in the light blend as if in the alpha blend;
// upright rectangles and images blend exactly. Filtering is not applied when scaling.
#include "platform/detail/render.h"
#include "platform/headless/state.h"

namespace platform::detail::headless {

namespace {
SDL_Surface* surface = nullptr;
SDL_Renderer* renderer = nullptr;
}  // namespace

bool Open(int width, int height, int depth, int hertz) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        surface = nullptr;
        return false;
    }
    SDL_FillRect(surface, nullptr, 0xFF000000u);
    CanvasOpened(renderer, width, height, width, height, depth, hertz);
    CurrentCanvas().Surface = surface;
    return true;
}

void Close() {
    CanvasClosing();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = nullptr;
}

void Present(int) {
    if (renderer) SDL_RenderPresent(renderer);
    ++TheScript().Flips;
}

std::vector<DisplayMode> Modes() {
    const Script& script = TheScript();
    if (!script.Modes.empty()) return script.Modes;
    const DisplayMode& desktop = script.Desktop;
    std::vector<DisplayMode> modes;
    for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}})
        modes.push_back(DisplayMode{w, h, 32, desktop.Hertz});
    bool listed = false;
    for (const auto& m : modes) listed = listed || (m.Width == desktop.Width && m.Height == desktop.Height);
    if (!listed) modes.push_back(desktop);
    return modes;
}

}  // namespace platform::detail::headless
