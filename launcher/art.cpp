/*
 * Loads the launcher's built-in pictures and fonts into shared globals and draws with primitives:
 * a progress bar whose 64-bit counts are narrowed for an int-based drawing call, nested
 * translucent rectangles and text centred on the screen.
 */
#include "launcher/art.h"

#include "framework/media/fonts.h"
#include "framework/media/image_loaders.h"
#include "framework/scene/drawing.h"
#include "framework/system/display.h"
#include "platform/graphics.h"

#include <algorithm>
#include <climits>

bool LauncherDrawingEnabled = true;
std::array<platform::ImagePtr, 4> LauncherImages;
platform::FontPtr LauncherFont;
platform::FontPtr LauncherBigFont;

void LoadLauncherArt() {
    RegisterStreamFontLoader();
    const char* names[4] = {"../../_quellar/gfx/gui/glowboxleftpart.png",
                            "../../_quellar/gfx/gui/glowboxcenterpart.png",
                            "../../_quellar/gfx/gui/glowboxrightpart.png", "bg.png"};
    for (std::size_t i = 0; i < 4; ++i) LauncherImages[i] = LoadResourceImage(std::string("incbin::") + names[i], -1);
    LauncherFont = LoadResourceImageFont("incbin::../../shared/fonts/vera.ttf", 14, 4);
    LauncherBigFont = LoadResourceImageFont("incbin::../../shared/fonts/vera.ttf", 24, 4);
}

byte SetLauncherWindowIcon(const std::string& path) { return SetWindowIcon(path); }

void DrawLauncherBar(float x, float y, float width, float height, std::int64_t value, std::int64_t maximum, int r,
                     int g, int b) {
    // A negative maximum counts as 0, so the value becomes 0; a value of 150 of 100 becomes 100.
    value = std::clamp<std::int64_t>(value, 0, std::max<std::int64_t>(maximum, 0));
    // Past what an int holds, both are scaled down alike (the bar shows their ratio).
    while (maximum > INT_MAX) {
        // E.g. maximum 4294967296 and value 1073741824 take two halvings, giving 1073741824 and
        // 268435456, still a quarter.
        value /= 2;
        maximum /= 2;
    }
    DrawProgressBar(x, y, width, height, int(value), int(maximum), byte(r), byte(g), byte(b));
}

void DrawGlowFrame(float x, float y, float width, float height) {
    // Saved so the frame's fixed 0.12 alpha does not carry over into later drawing.
    float alpha = platform::GetAlpha();
    platform::SetColor(120, 200, 255);
    for (int ring = 0; ring < 4; ++ring) {
        // Rings step inward by 6 pixels: insets 0, 6, 12, 18, so a 256-wide box's innermost ring
        // is 220 wide.
        float inset = float(ring * 6);
        platform::SetAlpha(0.12f);
        platform::DrawRect(x + inset, y + inset, width - 2 * inset, height - 2 * inset);
    }
    platform::SetAlpha(alpha);
}

void DrawCentredText(const std::string& text, float y) {
    float width = platform::VirtualResolutionWidth();
    // Centred on the virtual width: text 100 wide on 640 starts at x 270.
    platform::DrawText(text, (width - float(platform::TextWidth(text))) / 2, y);
}
