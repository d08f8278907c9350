// The pictures are decoded and the fonts opened by the framework's resource loaders when the build
// has them; without them the pictures stay null (the window takes its fallback size and the glow
// box is left out) and the texts use the platform's default font. The rest of the drawing is the
// platform's primitives.
#include "launcher/art.h"

#include "platform/graphics.h"

#include <algorithm>

#if __has_include("framework/image_loaders.h") && __has_include("framework/fonts.h") && \
    __has_include("framework/graphics_utils.h")
#include "framework/fonts.h"
#include "framework/graphics_utils.h"
#include "framework/image_loaders.h"
#define QUELLAR_LAUNCHER_PICTURES 1
#else
#define QUELLAR_LAUNCHER_PICTURES 0
#endif

bool LauncherDrawingEnabled = true;
std::array<platform::ImagePtr, 4> LauncherImages;
platform::FontPtr LauncherFont;
platform::FontPtr LauncherBigFont;

void LoadLauncherArt() {
    LauncherImages = {};
    LauncherFont = nullptr;
    LauncherBigFont = nullptr;
#if QUELLAR_LAUNCHER_PICTURES
    RegisterStreamFontLoader();
    const char* names[4] = {"../../_quellar/gfx/gui/glowboxleftpart.png", "../../_quellar/gfx/gui/glowboxcenterpart.png",
                            "../../_quellar/gfx/gui/glowboxrightpart.png", "bg.png"};
    for (int i = 0; i < 4; ++i) LauncherImages[std::size_t(i)] = LoadResourceImage(std::string("incbin::") + names[i], -1);
    LauncherFont = LoadResourceImageFont("incbin::../../shared/fonts/vera.ttf", 14, 4);
    LauncherBigFont = LoadResourceImageFont("incbin::../../shared/fonts/vera.ttf", 24, 4);
#endif
}

byte SetLauncherWindowIcon(const std::string& path) {
#if QUELLAR_LAUNCHER_PICTURES
    return SetWindowIcon(path);
#else
    return 0;
#endif
}

void DrawLauncherBar(float x, float y, float width, float height, int value, int maximum, int r, int g, int b) {
    platform::SetColor(r / 2, g / 2, b / 2);
    platform::DrawRect(x, y, width, height);
    if (value <= 0) return;
    float fill = maximum <= 0 || value >= maximum ? width : float(double(value) * width / double(maximum));
    platform::SetColor(r, g, b);
    platform::DrawRect(x, y, std::min(fill, width), height);
}

void DrawGlowFrame(float x, float y, float width, float height) {
    float alpha = platform::GetAlpha();
    platform::SetColor(120, 200, 255);
    for (int ring = 0; ring < 4; ++ring) {
        float inset = float(ring * 6);
        platform::SetAlpha(0.12f);
        platform::DrawRect(x + inset, y + inset, width - 2 * inset, height - 2 * inset);
    }
    platform::SetAlpha(alpha);
}

void DrawCentredText(const std::string& text, float y) {
    float width = platform::VirtualResolutionWidth();
    platform::DrawText(text, (width - float(platform::TextWidth(text))) / 2, y);
}
