/*
 * Reads the desktop's mode into the display.h globals, names aspect ratios, tests and lists the
 * platform's graphics modes, opens the graphics and sets the window's icon and style.
 * ReadDesktopMode must run first, since DesktopAspectRatioName, HertzAvailable and
 * LogGraphicsModes read the globals it sets.
 */
#include "framework/system/display.h"

#include "framework/files/container.h"
#include "platform/graphics.h"
#include "platform/image_loaders.h"

#include <iostream>

void ReadDesktopMode() {
    const platform::DisplayMode mode = platform::DesktopMode();
    DesktopWidth = mode.Width;
    DesktopHeight = mode.Height;
    DesktopDepth = mode.Depth;
    DesktopHertz = mode.Hertz;
}

std::string AspectRatioName(int width, int height) {
    // Each test compares truncated quotients, so near sizes match too. For 1366×768 the tests give
    // 341 vs 256, then 273 vs 192, then 85 vs 85, so the answer is "16:9". The order of the tests
    // decides any overlap.
    if (width / 4 == height / 3) return "4:3";
    if (width / 5 == height / 4) return "5:4";
    if (width / 16 == height / 9) return "16:9";
    if (width / 16 == height / 10) return "16:10";
    return "";
}

std::string DesktopAspectRatioName() { return AspectRatioName(DesktopWidth, DesktopHeight); }

byte HertzAvailable(int hertz) {
    if (hertz == DesktopHertz) return 1;
    for (const auto& mode : platform::GraphicsModes())
        if (mode.Hertz == hertz) return 1;
    return 0;
}

byte ModesReportHertz() {
    long long sum = 0;
    for (const auto& mode : platform::GraphicsModes()) sum += mode.Hertz;
    // When every mode reports hertz 0, the sum stays 0 and the answer is 0.
    return sum >= 1 ? 1 : 0;
}

byte GraphicsModeAvailable(int width, int height, int depth, int hertz) {
    // When the modes carry no refresh rates, the lookup asks with hertz 0, so the caller's hertz
    // is not compared.
    return platform::GraphicsModeExists(width, height, depth, ModesReportHertz() ? hertz : 0) ? 1 : 0;
}

int OpenGraphics(int width, int height, int depth, int hertz, int) {
    platform::OpenGraphics(width, height, depth, hertz == 0 ? 60 : hertz);
    return 0;
}

int LogGraphicsModes() {
    for (const auto& mode : platform::GraphicsModes())
        std::cout << " Width: " << mode.Width << " Height: " << mode.Height << " Depth: " << mode.Depth
                  << " Hertz: " << (mode.Hertz ? mode.Hertz : DesktopHertz) << "\n";
    return 0;
}

byte SetWindowIcon(const std::string& path) {
    // The bank is capped at 16 << 20 bytes. A null bank returns 0 before anything is decoded.
    const BankPtr bytes = LoadBank(path, std::size_t(16) << 20);  // icons are small
    if (!bytes) return 0;
    const platform::PixmapPtr icon = platform::DecodeIco(bytes->data(), bytes->size());
    if (!icon) return 0;
    return platform::SetWindowIconFromPixmap(*icon) ? 1 : 0;
}

void SetWindowTopmost() { platform::SetWindowTopmost(true); }
void SetWindowNotTopmost() { platform::SetWindowTopmost(false); }
void RemoveWindowCaption() { platform::ToggleWindowCaption(); }
