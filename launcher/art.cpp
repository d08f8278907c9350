// Until the picture decoders and stream fonts are part of the framework, the pictures stay null
// (the window takes its fallback size and the glow box is left out) and the texts use the
// platform's default font; the rest of the drawing is the platform's primitives.
#include "launcher/art.h"

#include "platform/graphics.h"

#include <algorithm>

bool LauncherDrawingEnabled = true;
std::array<platform::ImagePtr, 4> LauncherImages;
platform::FontPtr LauncherFont;
platform::FontPtr LauncherBigFont;

void LoadLauncherArt() {
    LauncherImages = {};
    LauncherFont = nullptr;
    LauncherBigFont = nullptr;
}

byte SetLauncherWindowIcon(const std::string& path) {
    return 0;
}

void DrawLauncherBar(float x, float y, float width, float height, int value, int maximum, int r, int g, int b) {
    platform::SetColor(r / 2, g / 2, b / 2);
    platform::DrawRect(x, y, width, height);
    if (value <= 0) return;
    float fill = maximum <= 0 || value >= maximum ? width : float(double(value) * width / double(maximum));
    platform::SetColor(r, g, b);
    platform::DrawRect(x, y, std::min(fill, width), height);
}

void DrawCentredText(const std::string& text, float y) {
    float width = platform::VirtualResolutionWidth();
    platform::DrawText(text, (width - float(platform::TextWidth(text))) / 2, y);
}
