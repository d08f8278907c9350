// Pixmaps: RGBA pictures in CPU memory. Pixels are 32-bit 0xAARRGGBB values, row-major, no padding.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct Pixmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    Pixmap() = default;
    Pixmap(int w, int h, std::uint32_t fill = 0);

    bool Empty() const { return Width <= 0 || Height <= 0; }
    // Reads outside the pixmap give 0; writes outside are ignored.
    std::uint32_t Read(int x, int y) const;
    void Write(int x, int y, std::uint32_t argb);
    // Copies a rectangle (clipped to this pixmap) into a new pixmap.
    Pixmap Copy(int x, int y, int w, int h) const;
    // Pastes src with its top-left at (x, y), clipped.
    void Paste(const Pixmap& src, int x, int y);
};

using PixmapPtr = std::shared_ptr<Pixmap>;

constexpr std::uint32_t Argb(int a, int r, int g, int b) {
    return (std::uint32_t(a & 255) << 24) | (std::uint32_t(r & 255) << 16) | (std::uint32_t(g & 255) << 8) |
           std::uint32_t(b & 255);
}
constexpr int AlphaOf(std::uint32_t p) { return int(p >> 24); }
constexpr int RedOf(std::uint32_t p) { return int((p >> 16) & 255); }
constexpr int GreenOf(std::uint32_t p) { return int((p >> 8) & 255); }
constexpr int BlueOf(std::uint32_t p) { return int(p & 255); }

}  // namespace platform
