#include "game/startup/screen.h"

#include "platform/graphics.h"
#include "platform/image.h"

GameScreen GameScreenFor(const mTScreenmode& mode, byte autoScale, const std::string& desktopAspect) {
    GameScreen screen;
    if (mode.Depth == 0) return screen;
    screen.Width = mode.Width;
    screen.Height = mode.Height;
    screen.Depth = mode.Depth;
    screen.Hertz = mode.Hertz == 0 ? 60 : mode.Hertz;
    if (mode.Height > 768 || mode.Width <= 0) return screen;
    screen.VirtualWidth = 1280;
    if (!autoScale) {
        screen.VirtualHeight = float(mode.Height) * 1280.0f / float(mode.Width);
    } else if (desktopAspect == "4:3") {
        screen.VirtualHeight = 960;
    } else if (desktopAspect == "16:9") {
        screen.VirtualHeight = 720;
    } else if (desktopAspect == "16:10") {
        screen.VirtualHeight = 800;
    } else {
        screen.VirtualWidth = 0;
        return screen;
    }
    screen.Virtual = true;
    return screen;
}

namespace {
// What a frame may spend on the textures of pictures loaded or made ahead: they are ready before
// they are first drawn, and a frame still fits well inside a 60 Hz display's.
constexpr double kTextureMsPerFrame = 2;
}  // namespace

bool OpenGameScreen(const GameScreen& screen) {
    if (!platform::OpenGraphics(screen.Width, screen.Height, screen.Depth, screen.Hertz)) return false;
    if (screen.Virtual) platform::SetVirtualResolution(screen.VirtualWidth, screen.VirtualHeight);
    platform::SetTextureTimePerFrame(kTextureMsPerFrame);
    return true;
}
