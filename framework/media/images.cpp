/*
 * Pixel-level image helpers working on platform pixmaps, whose Pixels hold Width x Height 32-bit
 * values row by row, indexed y * Width + x. Rectangle copies and rounded boxes check their size
 * with SanePictureSize, fill a zeroed pixmap from BlankPixmap, and are then turned into images.
 * The save functions read frame 0 of an image, or grab the whole screen, and pass the pixmap to
 * the PNG or JPEG writer, always returning 0.
 */
#include "framework/media/images.h"

#include "framework/system/environment.h"
#include "platform/codecs/jpeg.h"
#include "platform/codecs/png.h"
#include "platform/graphics.h"
#include "platform/image_loaders.h"

#include <algorithm>
#include <cstdint>

namespace {
bool SanePictureSize(int width, int height) {
    // The product is taken in 64 bits, so two sides that each pass the side limit cannot overflow
    // int before the pixel-count check.
    return width > 0 && height > 0 && width <= platform::kMaxPictureSide && height <= platform::kMaxPictureSide &&
           std::int64_t(width) * height <= platform::kMaxPicturePixels;
}
}  // namespace

platform::Pixmap BlankPixmap(int width, int height) {
    platform::Pixmap p;
    // A zero or negative side gives an empty pixmap with no pixels.
    if (width <= 0 || height <= 0) return p;
    p.Width = width;
    p.Height = height;
    p.Pixels.assign(std::size_t(width) * std::size_t(height), 0);
    return p;
}

void PastePixmap(platform::Pixmap& into, const platform::Pixmap& from, int x, int y) {
    // Clipping is per row and per pixel, so pasting at negative coordinates or across an edge
    // writes only the overlapping pixels.
    for (int sy = 0; sy < from.Height; ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= into.Height) continue;
        for (int sx = 0; sx < from.Width; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= into.Width) continue;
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
    const platform::Pixmap* source = platform::ImagePixels(image, 0);
    if (!source || !SanePictureSize(width, height)) return nullptr;
    platform::Pixmap copy = BlankPixmap(width, height);
    // Only a start inside the source copies anything; otherwise the image is all zero pixels.
    if (x >= 0 && y >= 0 && x < source->Width && y < source->Height) {
        // The copy is cut to what the source holds. For example, with a source 100 wide, x = 90
        // and width 30 give w = 10, and the other 20 columns stay 0.
        const int w = std::min(width, source->Width - x), h = std::min(height, source->Height - y);
        for (int row = 0; row < h; ++row)
            std::copy_n(source->Pixels.begin() +
                            std::ptrdiff_t(std::size_t(y + row) * std::size_t(source->Width) + std::size_t(x)),
                        w, copy.Pixels.begin() + std::ptrdiff_t(std::size_t(row) * std::size_t(width)));
    }
    // The new image takes the source image's flags.
    return platform::CreateImage(copy, platform::ImageFlagsOf(image));
}

namespace {

void FillRect(platform::Pixmap& p, int x, int y, int w, int h, std::uint32_t colour) {
    // Bounds are clamped to the pixmap, so rectangles reaching past any edge or with negative x or
    // y fill only their visible part.
    for (int py = std::max(y, 0); py < std::min(y + h, p.Height); ++py)
        for (int px = std::max(x, 0); px < std::min(x + w, p.Width); ++px)
            p.Pixels[std::size_t(py) * std::size_t(p.Width) + std::size_t(px)] = colour;
}

// A filled circle of diameter d with its bounding box at x, y: pixels whose centres lie inside.
void FillOval(platform::Pixmap& p, int x, int y, int d, std::uint32_t colour) {
    // The test uses pixel centres at +0.5. For example, with d = 4 at 0, 0, r is 2 and the centre
    // is (2, 2); pixel (0, 0) has distance squared 4.5 > 4, so that corner pixel stays empty.
    const double r = d / 2.0, cx = x + r, cy = y + r;
    for (int py = std::max(y, 0); py < std::min(y + d, p.Height); ++py)
        for (int px = std::max(x, 0); px < std::min(x + d, p.Width); ++px) {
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
    // With corner 0, r is 0, the ovals fill nothing and the first rectangle covers the whole box.
    if (width >= corner && height >= corner) {
        // For example, width 20, height 10 and corner 6 give w 14, h 4 and r 3. Ovals of diameter
        // 6 sit at (0, 0), (14, 0), (0, 4) and (14, 4), the centre fills x 3 to 17 and y 3 to 7,
        // and four 3-pixel strips close the edges.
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
    // An invalid size has already produced an empty pixmap, which becomes null rather than an
    // image.
    if (box.Empty()) return nullptr;
    return platform::CreateImage(box, platform::MaskedImage | platform::FilteredImage);
}

// ---- Saving images and the screen ------------------------------------------------------------

int SaveImagePNG(const platform::ImagePtr& image, const std::string& path) {
    // With a null image or no frame 0 nothing is written, and 0 is still returned.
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
    // An empty path uses one fixed name in TempFolder, so every such call writes to the same file.
    platform::SavePng(GrabScreen(), path.empty() ? TempFolder + "/screenshot.png" : path, 5);
    return 0;
}

int ScreenshotJPG(const std::string& path, int quality) {
    platform::SaveJpeg(GrabScreen(), path.empty() ? TempFolder + "/screenshot.jpg" : path, quality);
    return 0;
}
