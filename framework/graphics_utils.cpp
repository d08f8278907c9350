/*
 * Wraps the platform graphics layer with game helpers: desktop and screen-mode queries, a one-slot
 * save and restore of render state, pixmap and image building (blank, pasted, cropped, rounded
 * boxes), text measuring and word wrapping, gradients and progress bars, image and screenshot
 * saving, the window icon, and plain sprite drawing. Many helpers change global platform state.
 * DrawGradient, TextWidthBefore and WordWrap put back what they change, ClsColor goes through
 * PushRenderState and PopRenderState, and mTSprite::Render leaves its settings in place.
 */
#include "framework/graphics_utils.h"

#include "framework/files/fileutils.h"
#include "framework/media/image_loaders.h"
#include "platform/graphics.h"
#include "platform/image_loaders.h"
#include "platform/jpeg.h"
#include "platform/png.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

// ---- Desktop and screen modes ----------------------------------------------------------------

void ReadDesktopMode() {
    const platform::DisplayMode mode = platform::DesktopMode();
    DesktopWidth = mode.Width;
    DesktopHeight = mode.Height;
    DesktopDepth = mode.Depth;
    DesktopHertz = mode.Hertz;
}

// Integer division gives some tolerance, and the ratios are tried in this order. 1024x768 gives
// 256 == 256, "4:3". 1920x1080 fails 4:3 (480 vs 360) and 5:4 (384 vs 270), then gives 120 == 120,
// "16:9". No match gives "".
std::string AspectRatioName(int width, int height) {
    if (width / 4 == height / 3) return "4:3";
    if (width / 5 == height / 4) return "5:4";
    if (width / 16 == height / 9) return "16:9";
    if (width / 16 == height / 10) return "16:10";
    return "";
}

std::string DesktopAspectRatioName() { return AspectRatioName(DesktopWidth, DesktopHeight); }

byte HertzAvailable(int hertz) {
    // The desktop rate counts as available even when no listed mode reports it.
    if (hertz == DesktopHertz) return 1;
    for (const auto& mode : platform::GraphicsModes())
        if (mode.Hertz == hertz) return 1;
    return 0;
}

byte ModesReportHertz() {
    // The sum is positive only when some mode reports a rate, so a list reporting only 0 hertz
    // gives 0. Summing in long long keeps large lists from overflowing.
    long long sum = 0;
    for (const auto& mode : platform::GraphicsModes()) sum += mode.Hertz;
    return sum >= 1 ? 1 : 0;
}

byte GraphicsModeAvailable(int width, int height, int depth, int hertz) {
    // When no mode reports a rate, the rate is passed as 0 so the check matches on size and depth
    // alone.
    return platform::GraphicsModeExists(width, height, depth, ModesReportHertz() ? hertz : 0) ? 1 : 0;
}

int OpenGraphics(int width, int height, int depth, int hertz, int) {
    // A rate of 0 opens at 60 hertz; the last parameter is ignored.
    platform::OpenGraphics(width, height, depth, hertz == 0 ? 60 : hertz);
    return 0;
}

int LogGraphicsModes() {
    for (const auto& mode : platform::GraphicsModes())
        std::cout << " Width: " << mode.Width << " Height: " << mode.Height << " Depth: " << mode.Depth
                  << " Hertz: " << (mode.Hertz ? mode.Hertz : DesktopHertz) << "\n";
    return 0;
}

// ---- Render state ----------------------------------------------------------------------------

namespace {

// Starts at white drawing colour, black clear and mask colours, unit alpha and scale, and the mask
// blend; only PushRenderState overwrites it.
struct RenderState {
    int Color[3] = {255, 255, 255}, ClsColor[3] = {0, 0, 0}, MaskColor[3] = {0, 0, 0};
    float OriginX = 0, OriginY = 0;
    int Viewport[4] = {0, 0, 0, 0};
    int Blend = platform::MaskBlend;
    float Alpha = 1, Rotation = 0, ScaleX = 1, ScaleY = 1, LineWidth = 1;
    platform::FontPtr Font;
    float VirtualWidth = 0, VirtualHeight = 0;
};

// One slot, not a stack: a second PushRenderState before PopRenderState overwrites the first save,
// and ClsColor uses this same slot.
RenderState savedState;

}  // namespace

void PushRenderState() {
    RenderState& s = savedState;
    platform::GetColor(s.Color[0], s.Color[1], s.Color[2]);
    platform::GetClsColor(s.ClsColor[0], s.ClsColor[1], s.ClsColor[2]);
    platform::GetMaskColor(s.MaskColor[0], s.MaskColor[1], s.MaskColor[2]);
    platform::GetOrigin(s.OriginX, s.OriginY);
    platform::GetViewport(s.Viewport[0], s.Viewport[1], s.Viewport[2], s.Viewport[3]);
    s.Blend = platform::GetBlend();
    s.Alpha = platform::GetAlpha();
    s.Rotation = platform::GetRotation();
    platform::GetScale(s.ScaleX, s.ScaleY);
    s.LineWidth = platform::GetLineWidth();
    s.Font = platform::GetImageFont();
    s.VirtualWidth = platform::VirtualResolutionWidth();
    s.VirtualHeight = platform::VirtualResolutionHeight();
}

void PopRenderState() {
    const RenderState& s = savedState;
    platform::SetColor(s.Color[0], s.Color[1], s.Color[2]);
    platform::SetClsColor(s.ClsColor[0], s.ClsColor[1], s.ClsColor[2]);
    platform::SetMaskColor(s.MaskColor[0], s.MaskColor[1], s.MaskColor[2]);
    platform::SetOrigin(s.OriginX, s.OriginY);
    platform::SetViewport(s.Viewport[0], s.Viewport[1], s.Viewport[2], s.Viewport[3]);
    platform::SetBlend(s.Blend);
    platform::SetAlpha(s.Alpha);
    platform::SetRotation(s.Rotation);
    platform::SetScale(s.ScaleX, s.ScaleY);
    platform::SetLineWidth(s.LineWidth);
    platform::SetImageFont(s.Font);
    platform::SetVirtualResolution(s.VirtualWidth, s.VirtualHeight);
}

void SetViewportClipped(int x, int y, int width, int height) {
    if (x < 0) {
        // The part left of the screen is cut off: x = -10 with width 50 gives x 0, width 40, and x
        // = -60 with width 50 gives width 0. The right and bottom edges are passed on as given.
        width = -x >= width ? 0 : width + x;
        x = 0;
    }
    if (y < 0) {
        height = -y >= height ? 0 : height + y;
        y = 0;
    }
    platform::SetViewport(x, y, width, height);
}

void ClsColor(int red, int green, int blue) {
    PushRenderState();
    // The origin and viewport are reset so Cls covers the whole virtual screen, then everything is
    // put back. A caller between its own Push and Pop loses its saved state here.
    platform::SetOrigin(0, 0);
    platform::SetViewport(0, 0, int(platform::VirtualResolutionWidth()), int(platform::VirtualResolutionHeight()));
    platform::SetClsColor(red, green, blue);
    platform::Cls();
    PopRenderState();
}

// ---- Images ------------------------------------------------------------------------------------

namespace {
bool SanePictureSize(int width, int height) {
    // Checks each side and the area against the platform limits; the product is taken in 64 bits,
    // so 50000 x 50000 cannot wrap.
    return width > 0 && height > 0 && width <= platform::MaxPictureSide && height <= platform::MaxPictureSide &&
           std::int64_t(width) * height <= platform::MaxPicturePixels;
}
}  // namespace

platform::Pixmap BlankPixmap(int width, int height) {
    platform::Pixmap p;
    // A zero or negative side gives a default, empty pixmap; otherwise every pixel starts at 0.
    if (width <= 0 || height <= 0) return p;
    p.Width = width;
    p.Height = height;
    p.Pixels.assign(std::size_t(width) * std::size_t(height), 0);
    return p;
}

void PastePixmap(platform::Pixmap& into, const platform::Pixmap& from, int x, int y) {
    for (int sy = 0; sy < from.Height; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= into.Height) continue;
        for (int sx = 0; sx < from.Width; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= into.Width) continue;
            // Each pixel overwrites the target, zero pixels included, and parts outside the target
            // are clipped pixel by pixel.
            into.Pixels[std::size_t(ty) * std::size_t(into.Width) + std::size_t(tx)] =
                from.Pixels[std::size_t(sy) * std::size_t(from.Width) + std::size_t(sx)];
        }
    }
}

int ImageWhiteMask(const platform::ImagePtr& image, int frame) {
    platform::ImageToWhiteMask(image, frame);
    return 0;
}

int ImageGreyscale(const platform::ImagePtr& image, int frame) {
    platform::ImageToGreyscale(image, frame);
    return 0;
}

platform::ImagePtr CopyImageRect(const platform::ImagePtr& image, int x, int y, int width, int height) {
    // Only frame 0 is copied, and the copy gets the source's image flags.
    const platform::Pixmap* source = platform::ImagePixels(image, 0);
    if (!source || !SanePictureSize(width, height)) return nullptr;
    platform::Pixmap copy = BlankPixmap(width, height);
    if (x >= 0 && y >= 0 && x < source->Width && y < source->Height) {
        // The part beyond the source stays zero. With a source 100 wide, x = 90 and width 30, ten
        // columns are copied and twenty stay blank. A start outside the source gives an all-zero
        // copy.
        const int w = std::min(width, source->Width - x), h = std::min(height, source->Height - y);
        for (int row = 0; row < h; ++row)
            std::copy_n(source->Pixels.begin() +
                            std::ptrdiff_t(std::size_t(y + row) * std::size_t(source->Width) + std::size_t(x)),
                        w, copy.Pixels.begin() + std::ptrdiff_t(std::size_t(row) * std::size_t(width)));
    }
    return platform::CreateImage(copy, platform::ImageFlagsOf(image));
}

namespace {

void FillRect(platform::Pixmap& p, int x, int y, int w, int h, std::uint32_t colour) {
    // The range is clamped to the pixmap on all four sides, so a rectangle partly or wholly
    // outside is safe to pass.
    for (int py = std::max(y, 0); py < std::min(y + h, p.Height); ++py)
        for (int px = std::max(x, 0); px < std::min(x + w, p.Width); ++px)
            p.Pixels[std::size_t(py) * std::size_t(p.Width) + std::size_t(px)] = colour;
}

// A filled circle of diameter d with its bounding box at x, y: pixels whose centres lie inside.
void FillOval(platform::Pixmap& p, int x, int y, int d, std::uint32_t colour) {
    const double r = d / 2.0, cx = x + r, cy = y + r;
    for (int py = std::max(y, 0); py < std::min(y + d, p.Height); ++py)
        for (int px = std::max(x, 0); px < std::min(x + d, p.Width); ++px) {
            // Pixel centres are tested against the radius, so d = 4 at 0, 0 gives centre 2, 2 and
            // fills pixels whose centres lie within distance 2.
            const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) p.Pixels[std::size_t(py) * std::size_t(p.Width) + std::size_t(px)] = colour;
        }
}

}  // namespace

platform::Pixmap MakeBoxPixmap(int width, int height, int corner, int red, int green, int blue) {
    if (!SanePictureSize(width, height)) return {};
    platform::Pixmap box = BlankPixmap(width, height);
    const std::uint32_t colour = platform::Argb(255, red, green, blue);
    if (corner < 0) corner = 0;
    // Corner circles are placed at the four corners of the inner w x h area. The strips then fill
    // the centre and the four sides. For 20 x 10 with corner 6: r = 3, w = 14 and h = 4. The
    // circles sit at x 0 and 14, y 0 and 4. The centre covers x 3..16 and y 3..6, and the strips
    // cover the rest. A corner of 0 gives r = 0, empty circles and a fully filled box.
    if (width >= corner && height >= corner) {
        const int w = width - corner, h = height - corner, r = corner / 2;
        for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{w, 0}, std::pair{0, h}, std::pair{w, h}})
            FillOval(box, ox, oy, 2 * r, colour);
        FillRect(box, r, r, w, h, colour);
        FillRect(box, r, 0, w, r, colour);
        FillRect(box, 0, r, r, h, colour);
        FillRect(box, r, h + r, w, r, colour);
        FillRect(box, w + r, r, r, h, colour);
    } else {
        // A box smaller than its corners is a plain filled box.
        FillRect(box, 0, 0, width, height, colour);
    }
    return box;
}

platform::ImagePtr MakeBoxImage(int width, int height, int corner, int red, int green, int blue) {
    const platform::Pixmap box = MakeBoxPixmap(width, height, corner, red, green, blue);
    // An invalid size gives an empty pixmap and so a null image.
    if (box.Empty()) return nullptr;
    return platform::CreateImage(box, platform::MaskedImage | platform::FilteredImage);
}

// ---- Text ----------------------------------------------------------------------------------------

int TextWidthBefore(const std::string& text, char stop, const platform::FontPtr& font) {
    // The font is set even when null and restored afterwards. Widths of single characters are
    // summed, so pairs of characters are not measured together.
    const platform::FontPtr current = platform::GetImageFont();
    platform::SetImageFont(font);
    int width = 0;
    for (char ch : text) {
        if (ch == stop) break;
        width += platform::TextWidth(std::string(1, ch));
    }
    platform::SetImageFont(current);
    return width;
}

std::vector<std::string> WordWrap(const std::string& text, int width, const platform::FontPtr& font) {
    const platform::FontPtr current = platform::GetImageFont();
    // A null font measures with the current font and leaves it alone.
    if (font) platform::SetImageFont(font);
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (true) {
        // Words are split on single spaces, and each line keeps a trailing space. A word that does
        // not fit closes the current line and starts the next one, even when the current line is
        // still empty.
        const std::size_t space = text.find(' ', start);
        const std::string word = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
        if (platform::TextWidth(line + word) < width) {
            line += word + " ";
        } else {
            lines.push_back(line);
            line = word + " ";
        }
        if (space == std::string::npos) break;
        start = space + 1;
    }
    if (!line.empty()) lines.push_back(line);
    if (font) platform::SetImageFont(current);
    return lines;
}

// ---- Gradients and bars ----------------------------------------------------------------------

int DrawGradient(float x, float y, float width, float height, float r1, float g1, float b1, float r2, float g2,
                 float b2, float scale1, float scale2, float alpha) {
    // The line width and drawing colour are saved here and put back at the end.
    const float lineWidth = platform::GetLineWidth();
    int red, green, blue;
    platform::GetColor(red, green, blue);
    platform::SetLineWidth(1);
    // x and width are scaled by scale2 and scale1, and y and height by scale1 and scale2, the same
    // pairing as the parameters.
    const int ix = int(x * scale2), iy = int(y * scale1), iw = int(width * scale1);
    height *= scale2;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // A height of 0 would divide by zero: such a gradient is one line of the start colour.
    auto step = [&](float start, float end) {
        if (!(height > 0)) return 0.0f;
        // The step per row is the colour distance, truncated and kept within 0..255, divided by
        // height. For 0 to 200 over height 100 each row adds 2.
        const float s = float(int(std::fabs(end - start)) & 255) / height;
        return end < start ? -s : s;
    };
    const float sr = step(r1, r2), sg = step(g1, g2), sb = step(b1, b2);
    float r = r1, g = g1, b = b1;
    // rows + 1 lines are drawn, so height 100 draws 101 lines and the last one reaches the end
    // colour (200 in the example). A height of 1e6 or more draws a single line.
    const int rows = height > 0 && height < 1e6f ? int(height) : 0;
    for (int i = 0; i <= rows; ++i) {
        // Alpha scales the colour toward black; it is not blending.
        platform::SetColor(int(r * alpha), int(g * alpha), int(b * alpha));
        platform::DrawLine(float(ix), float(iy + i), float(ix + iw), float(iy + i));
        r += sr;
        g += sg;
        b += sb;
    }
    platform::SetLineWidth(lineWidth);
    platform::SetColor(red, green, blue);
    return 0;
}

int DrawGradientBox(float x, float y, float width, float height, float r1, float g1, float b1, float r2, float g2,
                    float b2, float scale1, float scale2, float alpha, int redOffset, int greenOffset, int blueOffset) {
    // The bottom half runs from colour 1 to colour 2. The top half runs from colour 2 to colour 1,
    // both shifted by the offsets, so with offset 20 the top starts at colour 2 + 20 and meets the
    // middle at colour 1 + 20.
    DrawGradient(x, y + height / 2, width, height / 2, r1, g1, b1, r2, g2, b2, scale1, scale2, alpha);
    r1 += float(redOffset), g1 += float(greenOffset), b1 += float(blueOffset);
    r2 += float(redOffset), g2 += float(greenOffset), b2 += float(blueOffset);
    DrawGradient(x, y, width, height / 2, r2, g2, b2, r1, g1, b1, scale1, scale2, alpha);
    return 0;
}

int ProgressBarFill(int value, int maximum, int width) {
    // value 30 of 120 on width 200 gives 30 * 200 / 120 = 50. A maximum of 0 or less with a
    // positive value returns width before any division. The 64-bit product keeps large values from
    // overflowing.
    if (value <= 0) return 0;
    if (value >= maximum) return width;
    return int(std::int64_t(value) * width / maximum);
}

int DrawProgressBar(float x, float y, float width, float height, int value, int maximum, byte red, byte green,
                    byte blue) {
    // The full width is drawn first at half brightness as the track, then the filled part on top
    // at full colour.
    platform::SetColor(red / 2, green / 2, blue / 2);
    platform::DrawRect(x, y, width, height);
    if (value > 0) {
        platform::SetColor(red, green, blue);
        platform::DrawRect(x, y, float(ProgressBarFill(value, maximum, int(width))), height);
    }
    return 0;
}

// ---- Files ----------------------------------------------------------------------------------------

int SaveImagePNG(const platform::ImagePtr& image, const std::string& path) {
    // Only frame 0 is saved. Nothing is written when the image has no pixels, and 0 is returned
    // either way.
    if (const platform::Pixmap* pixels = platform::ImagePixels(image, 0)) platform::SavePng(*pixels, path, 5);
    return 0;
}

int SaveImageJPG(const platform::ImagePtr& image, const std::string& path, int quality) {
    if (const platform::Pixmap* pixels = platform::ImagePixels(image, 0)) platform::SaveJpeg(*pixels, path, quality);
    return 0;
}

platform::Pixmap GrabScreen() {
    return platform::GrabPixmap(0, 0, platform::GraphicsWidth(), platform::GraphicsHeight());
}

int ScreenshotPNG(const std::string& path) {
    // An empty path saves into TempFolder under a fixed name, so each such screenshot replaces the
    // last.
    platform::SavePng(GrabScreen(), path.empty() ? TempFolder + "/screenshot.png" : path, 5);
    return 0;
}

int ScreenshotJPG(const std::string& path, int quality) {
    platform::SaveJpeg(GrabScreen(), path.empty() ? TempFolder + "/screenshot.jpg" : path, quality);
    return 0;
}

byte SetWindowIcon(const std::string& path) {
    // Reading is capped at 16 MiB. A file that cannot be read or decoded gives 0; 1 means the
    // platform took the icon.
    const BankPtr bytes = LoadBank(path, std::size_t(16) << 20);   // icons are small
    if (!bytes) return 0;
    const platform::PixmapPtr icon = platform::DecodeIco(bytes->data(), bytes->size());
    if (!icon) return 0;
    return platform::SetWindowIconFromPixmap(*icon) ? 1 : 0;
}

// ---- Plain sprite -------------------------------------------------------------------------------

void mTSprite::Render() {
    // Without an image nothing is set or drawn. Otherwise blend, alpha, colour, scale and rotation
    // stay set after drawing, so callers that need the old state must save it around this call.
    if (!ImagePointer) return;
    platform::SetBlend(Blend);
    platform::SetAlpha(Alpha);
    platform::SetColor(int(Red), int(Green), int(Blue));
    platform::SetScale(ScaleX, ScaleY);
    platform::SetRotation(Rotation);
    platform::DrawImage(ImagePointer, x, y, FramePointer);
}
