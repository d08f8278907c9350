// Stand-ins for the update manager's built-in files while the data generator is absent: simple
// drawn pictures as PNG files and a copy of a system TrueType font.
//   launcher_standins <built-in folder> <font file>
#include "platform/bank.h"
#include "platform/files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Computes the checksum that PNG chunks require. The crc argument lets a caller continue a running
// value, because it is inverted on entry and on exit. The 256-entry table is built once, on the
// first call.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 255] ^ (crc >> 8);
    return ~crc;
}

// Writes v big-endian, the byte order PNG uses for lengths and sizes: 0x01020304 becomes the bytes
// 01 02 03 04.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// The length counts only the data, but the checksum covers the four type letters followed by the
// data. Both are therefore gathered in body first.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    Put32(out, std::uint32_t(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(body.data(), body.size()));
}

// An RGBA PNG of the picture f(x, y) -> 0xAARRGGBB.
template <class F>
bool WritePng(const std::string& path, int w, int h, F f) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with filter byte 0 (no filtering), so raw ends up with h*(1+4w) bytes.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = f(x, y);
            // Reorders 0xAARRGGBB into the R, G, B, A byte order of an RGBA pixel.
            raw.insert(raw.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)});
        }
    }
    auto packed = platform::Deflate(raw.data(), raw.size(), 9);
    if (!packed) return false;
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, std::uint32_t(w));
    Put32(header, std::uint32_t(h));
    // Sets bit depth 8 and colour type 6 (RGBA), then the default compression and filter methods
    // and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", *packed);
    Chunk(png, "IEND", {});
    // The containing folder is created first, because the write expects it to exist already.
    return platform::MakeFolders(platform::ExtractFolder(path)) && platform::WriteFileAtomic(path, png.data(), png.size());
}

std::uint32_t Argb(int a, int r, int g, int b) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// The glow around the progress bar: strongest next to the bar's edge (24 pixels in), fading out.
std::uint32_t Glow(int distance) {
    // Alpha falls by 8 per pixel of distance: 0 gives 200, 10 gives 120, 23 gives 16, and 24 or
    // more is fully transparent.
    int a = distance >= 24 ? 0 : 200 - distance * 8;
    return Argb(a < 0 ? 0 : a, 120, 200, 255);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: launcher_standins <built-in folder> <font file>\n");
        return 2;
    }
    std::string dir = argv[1];
    std::string gui = dir + "/dotdot/dotdot/_quellar/gfx/gui/";
    const int h = 71;  // the bar's 23 pixels and 24 of glow above and below
    // Gives the distance from the bar's rows 24..46: y=0 gives 24, y=23 gives 1, y=47 gives 1,
    // y=70 gives 24, and rows inside the bar give 0.
    auto vertical = [](int y) { return y < 24 ? 24 - y : y >= 47 ? y - 46 : 0; };
    bool ok = true;
    ok &= WritePng(dir + "/bg.png", 480, 192, [](int x, int y) {
        // Lightens alternate 16-pixel squares by 12 on top of a colour that brightens toward the
        // bottom.
        int band = (x / 16 + y / 16) % 2 ? 12 : 0;
        return Argb(255, 10 + y / 8 + band, 20 + y / 6 + band, 60 + y / 3 + band);
    });
    ok &= WritePng(gui + "glowboxleftpart.png", 32, h, [&](int x, int y) {
        // Glow fills columns 0..23 and the bar starts at column 24. Taking the larger of the two
        // distances gives the corners a square falloff.
        int dx = x < 24 ? 24 - x : 0;
        return Glow(std::max(dx, vertical(y)));
    });
    ok &= WritePng(gui + "glowboxcenterpart.png", 16, h, [&](int, int y) { return Glow(vertical(y)); });
    ok &= WritePng(gui + "glowboxrightpart.png", 32, h, [&](int x, int y) {
        // Mirrors the left piece: x=8 gives 1 and x=31 gives 24, so the bar occupies columns 0..7.
        int dx = x >= 8 ? x - 7 : 0;
        return Glow(std::max(dx, vertical(y)));
    });
    auto font = platform::ReadWholeFile(argv[2]);
    std::string fontPath = dir + "/dotdot/dotdot/shared/fonts/vera.ttf";
    // If the font could not be read, ok becomes false and short-circuiting skips the folder and
    // write steps.
    ok &= font && platform::MakeFolders(platform::ExtractFolder(fontPath)) &&
          platform::WriteFileAtomic(fontPath, font->data(), font->size());
    // Every file is still attempted after a failure, since ok only gathers the results.
    if (!ok) std::fprintf(stderr, "launcher_standins: could not write the files into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
