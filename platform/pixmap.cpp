// Pixmaps: plain RGBA pictures in CPU memory. Every access is clipped, so a bad coordinate reads 0
// or writes nothing instead of touching memory outside the picture.
#include "platform/pixmap.h"

#include <algorithm>

namespace platform {

namespace {
// Sizes beyond this are refused (an empty pixmap) rather than allocating gigabytes from a bad header.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;
}  // namespace

Pixmap::Pixmap(int w, int h, std::uint32_t fill) {
    if (w <= 0 || h <= 0 || (long long)w * h > kMaxPixels) return;
    Width = w;
    Height = h;
    Pixels.assign(std::size_t(w) * std::size_t(h), fill);
}

std::uint32_t Pixmap::Read(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
    return Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)];
}

void Pixmap::Write(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)] = argb;
}

Pixmap Pixmap::Copy(int x, int y, int w, int h) const {
    const int x0 = std::clamp(x, 0, std::max(Width, 0)), y0 = std::clamp(y, 0, std::max(Height, 0));
    const int x1 = int(std::clamp<long long>((long long)x + w, x0, std::max(Width, 0)));
    const int y1 = int(std::clamp<long long>((long long)y + h, y0, std::max(Height, 0)));
    Pixmap out(x1 - x0, y1 - y0);
    for (int row = 0; row < out.Height; ++row)
        std::copy_n(&Pixels[std::size_t(y0 + row) * std::size_t(Width) + std::size_t(x0)], out.Width,
                    &out.Pixels[std::size_t(row) * std::size_t(out.Width)]);
    return out;
}

void Pixmap::Paste(const Pixmap& src, int x, int y) {
    const int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    const int sx1 = int(std::min<long long>(src.Width, (long long)Width - x));
    const int sy1 = int(std::min<long long>(src.Height, (long long)Height - y));
    if (sx1 <= sx0) return;
    for (int row = sy0; row < sy1; ++row)
        std::copy_n(&src.Pixels[std::size_t(row) * std::size_t(src.Width) + std::size_t(sx0)], sx1 - sx0,
                    &Pixels[std::size_t(y + row) * std::size_t(Width) + std::size_t(x + sx0)]);
}

}  // namespace platform
