// Picture decoding and encoding: PNG of every colour type and depth built byte by byte here (stored
// deflate blocks, our own CRC and Adler sums), JPEG and icon files, strips cut into cells, and the
// bad inputs: truncated, corrupt and lying headers give null without a large allocation.
#include "platform/codecs/png.h"
#include "platform/codecs/jpeg.h"
#include "platform/image_loaders.h"
#include "tests/support/largest_allocation.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using platform::Argb;
using Bytes = std::vector<std::uint8_t>;

// Bitwise reflected CRC-32 with polynomial 0xEDB88320, the checksum PNG chunks carry; 0u - (crc &
// 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is XORed in without a
// branch, and the caller applies the final inversion.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return crc;
}

// Appends the most significant byte first, the order PNG uses for lengths, CRCs and IHDR sizes and
// zlib uses for the Adler sum.
void PutBE32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

// Writes length, four-character type, data and CRC; the CRC covers the type and data but not the
// length, which is why body is gathered apart; type must point at four readable chars.
void Chunk(Bytes& png, const char* type, const Bytes& data) {
    PutBE32(png, std::uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    // Crc starts from all ones, and XORing the result with all ones is the final inversion CRC-32
    // requires.
    PutBE32(png, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// A zlib stream of stored (uncompressed) blocks.
Bytes Zlib(const Bytes& raw) {
    // 0x78 0x01 is a zlib header whose 16-bit value, 30721 = 31 * 991, passes the format's
    // multiple-of-31 check.
    Bytes out{0x78, 0x01};
    std::size_t pos = 0;
    // A do-while, so an empty raw still gives one final stored block of length 0.
    do {
        // A stored block holds at most 65535 bytes, the largest value of its 16-bit LEN field.
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + n == raw.size();
        // Bit 0 is BFINAL and bits 1 and 2 are BTYPE 00 (stored); the rest of the byte is the
        // padding to the byte boundary that stored blocks need.
        out.push_back(last ? 1 : 0);
        out.push_back(std::uint8_t(n));
        out.push_back(std::uint8_t(n >> 8));
        // NLEN is the ones' complement of LEN, both little-endian; n = 5 gives 05 00 FA FF.
        out.push_back(std::uint8_t(~n));
        out.push_back(std::uint8_t(~n >> 8));
        out.insert(out.end(), raw.begin() + std::ptrdiff_t(pos), raw.begin() + std::ptrdiff_t(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes: a starts at 1 and b sums each a, both modulo 65521, and
    // the trailer holds b in the high half.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    PutBE32(out, (b << 16) | a);
    return out;
}

using SampleFn = std::function<std::vector<unsigned>(int x, int y)>;

// Scanlines (filter 0) of the pixels at x0 + i*dx, y0 + j*dy.
void AppendRows(Bytes& raw, int w, int h, int depth, int colorType, const SampleFn& sample, int x0, int y0, int dx,
                int dy) {
    // Every scanline starts with filter byte 0 (None), and rows run from y0 in steps of dy while
    // pixels run from x0 in steps of dx.
    for (int y = y0; y < h; y += dy) {
        raw.push_back(0);
        unsigned acc = 0;
        int bits = 0;
        for (int x = x0; x < w; x += dx) {
            for (unsigned v : sample(x, y)) {
                // 16-bit samples go out high byte first, 8-bit samples as they are, and smaller
                // depths are packed into bytes.
                if (depth == 16) {
                    raw.push_back(std::uint8_t(v >> 8));
                    raw.push_back(std::uint8_t(v));
                } else if (depth == 8) {
                    raw.push_back(std::uint8_t(v));
                } else {
                    // Each sample shifts in after the one before, so the first lands in the high
                    // bits; depth 2 with samples 1, 2, 3, 0 gives 0b01101100 = 0x6C.
                    acc = (acc << depth) | v;
                    bits += depth;
                    // bits reaches exactly 8 because depths 1, 2 and 4 divide 8.
                    if (bits == 8) {
                        raw.push_back(std::uint8_t(acc));
                        acc = 0;
                        bits = 0;
                    }
                }
            }
        }
        // A row ending mid-byte is padded with zero low bits so the next row starts on a byte;
        // width 9 at depth 1 leaves 1 bit, shifted up by 7.
        if (bits) raw.push_back(std::uint8_t(acc << (8 - bits)));
    }
}

// The 13 IHDR bytes: width and height, then bit depth, colour type, compression 0, filter 0 and
// the interlace flag.
Bytes IhdrData(std::uint32_t w, std::uint32_t h, int depth, int colorType, bool interlaced) {
    Bytes ihdr;
    PutBE32(ihdr, w);
    PutBE32(ihdr, h);
    ihdr.insert(ihdr.end(), {std::uint8_t(depth), std::uint8_t(colorType), 0, 0, std::uint8_t(interlaced ? 1 : 0)});
    return ihdr;
}

Bytes BuildPng(int w, int h, int depth, int colorType, bool interlaced, const SampleFn& sample, const Bytes& plte = {},
               const Bytes& trns = {}) {
    Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Chunk(png, "IHDR", IhdrData(std::uint32_t(w), std::uint32_t(h), depth, colorType, interlaced));
    // PLTE and tRNS are written only when given, and both come before IDAT.
    if (!plte.empty()) Chunk(png, "PLTE", plte);
    if (!trns.empty()) Chunk(png, "tRNS", trns);
    Bytes raw;
    if (!interlaced) {
        AppendRows(raw, w, h, depth, colorType, sample, 0, 0, 1, 1);
    } else {
        // The seven Adam7 passes, each as {first x, first y, x step, y step}.
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : passes)
            if (p[0] < w && p[1] < h) AppendRows(raw, w, h, depth, colorType, sample, p[0], p[1], p[2], p[3]);
    }
    // One IDAT chunk holds all rows of all passes.
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", {});
    return png;
}

// Lays out pixels row by row, the order ExpectPixels indexes as y * w + x.
platform::Pixmap MakePixmap(int w, int h, const std::function<std::uint32_t(int, int)>& color) {
    platform::Pixmap p;
    p.Width = w;
    p.Height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Pixels.push_back(color(x, y));
    return p;
}

// ASSERTs stop at the first wrong pixel and name it; in a helper they return only from the helper.
void ExpectPixels(const platform::PixmapPtr& got, int w, int h, const std::function<std::uint32_t(int, int)>& want) {
    ASSERT_TRUE(got);
    ASSERT_EQ(got->Width, w);
    ASSERT_EQ(got->Height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(got->Pixels[std::size_t(y * w + x)], want(x, y)) << "pixel " << x << "," << y;
}

// Sample gives the raw channel values written for a pixel, and Want gives the ARGB value the
// decoder must return for it; Plte and Trns become chunks only when nonempty.
struct PngCase {
    const char* Name;
    int Depth, ColorType;
    bool Interlaced;
    SampleFn Sample;
    std::function<std::uint32_t(int, int)> Want;
    Bytes Plte, Trns;
};

TEST(PngDecode, EveryColourTypeAndDepthGivesTheRightPixels) {
    const Bytes plte{255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    // Expected palette colours: tRNS {0, 128} gives entries 0 and 1 alpha 0 and 128, and entries
    // beyond the tRNS bytes stay opaque.
    const std::uint32_t pal[4] = {Argb(0, 255, 0, 0), Argb(128, 0, 255, 0), Argb(255, 0, 0, 255),
                                  Argb(255, 10, 20, 30)};
    using V = std::vector<unsigned>;
    // Argb takes alpha first, then red, green, blue. palette2 ORs in full alpha because without
    // tRNS every entry is opaque, and in grey16 only x = 1 matches the key 0x1234, so it alone is
    // transparent, with grey 0x12, the high byte.
    const std::vector<PngCase> cases = {
        // clang-format off
        {"rgba8", 8, 6, false,
         [](int x, int y) { return V{unsigned(x * 40), unsigned(y * 50), 7u, unsigned(x * y * 10)}; },
         [](int x, int y) { return Argb(x * y * 10, x * 40, y * 50, 7); }, {}, {}},
        {"rgb8 is opaque", 8, 2, false, [](int x, int y) { return V{unsigned(x), unsigned(y), 200u}; },
         [](int x, int y) { return Argb(255, x, y, 200); }, {}, {}},
        {"palette8 with tRNS", 8, 3, false, [](int x, int y) { return V{unsigned((x + y) % 4)}; },
         [&](int x, int y) { return pal[(x + y) % 4]; }, plte, Bytes{0, 128}},
        {"palette2 without tRNS", 2, 3, false, [](int x, int) { return V{unsigned(x % 4)}; },
         [&](int x, int) { return pal[x % 4] | 0xFF000000u; }, plte, {}},
        {"grey8", 8, 0, false, [](int x, int y) { return V{unsigned(x * 30 + y)}; },
         [](int x, int y) { return Argb(255, x * 30 + y, x * 30 + y, x * 30 + y); }, {}, {}},
        {"grey1", 1, 0, false, [](int x, int y) { return V{unsigned((x + y) & 1)}; },
         [](int x, int y) { return (x + y) & 1 ? Argb(255, 255, 255, 255) : Argb(255, 0, 0, 0); }, {}, {}},
        {"grey+alpha8", 8, 4, false, [](int x, int y) { return V{unsigned(x * 20), unsigned(y * 60)}; },
         [](int x, int y) { return Argb(y * 60, x * 20, x * 20, x * 20); }, {}, {}},
        {"rgba16", 16, 6, false,
         [](int x, int y) {
             // Only high bytes survive: 0xFFFF - x * 0x0101 keeps 255 - x, y * 0x0101 keeps y, and
             // 0x8080 keeps 0x80.
             return V{x ? 0xFFFFu : 0u, 0x8080u, unsigned(y) * 0x0101u, 0xFFFFu - unsigned(x) * 0x0101u};
         },
         [](int x, int y) { return Argb(255 - x, x ? 255 : 0, 0x80, y); }, {}, {}},
        {"grey16 with tRNS key", 16, 0, false, [](int x, int) { return V{x == 1 ? 0x1234u : 0xFFFFu}; },
         [](int x, int) { return x == 1 ? Argb(0, 0x12, 0x12, 0x12) : Argb(255, 255, 255, 255); }, {},
         Bytes{0x12, 0x34}},
        {"rgba8 interlaced", 8, 6, true,
         [](int x, int y) { return V{unsigned(x * 25), unsigned(y * 25), unsigned(x + y), 255u - unsigned(x)}; },
         [](int x, int y) { return Argb(255 - x, x * 25, y * 25, x + y); }, {}, {}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int w = 9, h = 5;  // odd sizes exercise partial bytes and every interlace pass
        const Bytes png = BuildPng(w, h, c.Depth, c.ColorType, c.Interlaced, c.Sample, c.Plte, c.Trns);
        // Decoded directly and through LoadPixmap, which must recognise PNG from the bytes alone.
        ExpectPixels(platform::DecodePng(png.data(), png.size()), w, h, c.Want);
        ExpectPixels(platform::LoadPixmap(png), w, h, c.Want);
    }
}

// A 6 x 4 RGBA picture with 8-bit depth and full alpha, used as a well-formed base for the failure
// tests.
Bytes SmallRgbaPng() {
    return BuildPng(6, 4, 8, 6, false, [](int x, int y) {
        return std::vector<unsigned>{unsigned(x * 30), unsigned(y * 30), 99u, 255u};
    });
}

TEST(PngDecode, TruncatedDataGivesNull) {
    const Bytes png = SmallRgbaPng();
    const std::size_t iendStart = png.size() - 12;  // the pixels are complete once IEND begins
    // Every prefix from 0 bytes up to the IEND chunk must give null; IEND is 4 length + 4 type + 4
    // CRC = 12 bytes with no data.
    for (std::size_t cut = 0; cut < iendStart; ++cut)
        EXPECT_FALSE(platform::DecodePng(png.data(), cut)) << "cut at " << cut;
    EXPECT_TRUE(platform::DecodePng(png.data(), png.size()));
}

TEST(PngDecode, CorruptDataGivesNull) {
    const Bytes png = SmallRgbaPng();
    // The flipped bytes lie in IHDR's width (signature 8, length and type 8, then byte 2), in
    // IDAT's stored pixel bytes (past IHDR's 4 + 4 + 13 + 4 = 25 bytes, IDAT's length and type,
    // then 2 zlib and 5 block header bytes), and in the first Adler byte, 20 from the end before
    // IDAT's CRC and IEND.
    for (std::size_t at : {std::size_t(8 + 8 + 2), std::size_t(8 + 25 + 8 + 10), png.size() - 20}) {
        Bytes bad = png;
        bad[at] ^= 0x5A;
        EXPECT_FALSE(platform::DecodePng(bad.data(), bad.size())) << "byte " << at;
    }
    // 300 bytes of 0xAB carry no PNG signature, and the empty input has none at all.
    const Bytes garbage(300, 0xAB);
    EXPECT_FALSE(platform::DecodePng(garbage.data(), garbage.size()));
    EXPECT_FALSE(platform::LoadPixmap(garbage));
    EXPECT_FALSE(platform::LoadPixmap(Bytes{}));
}

TEST(PngDecode, LyingHeadersAreRefusedBeforeAllocating) {
    struct Header {
        std::uint32_t W, H;
    };
    // The IDAT below holds only 64 zero bytes, far too few for these sizes; 16000 x 16000 RGBA
    // alone would need 16000 * 16000 * 4 = 1,024,000,000 bytes, and a height of 0 describes no
    // picture.
    for (Header size : {Header{100000, 100000}, Header{16000, 16000}, Header{16384, 4000}, Header{1, 0}}) {
        Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        Chunk(png, "IHDR", IhdrData(size.W, size.H, 8, 6, false));
        Chunk(png, "IDAT", Zlib(Bytes(64, 0)));
        Chunk(png, "IEND", {});
        // Measuring only around DecodePng keeps the test's own buffers out; the largest single
        // allocation must stay under 1 << 20 bytes, so the header may not decide a buffer's size
        // before the data is checked.
        testsupport::StartMeasuringAllocations();
        const auto pixmap = platform::DecodePng(png.data(), png.size());
        const std::size_t largest = testsupport::StopMeasuringAllocations();
        EXPECT_FALSE(pixmap) << size.W << " x " << size.H;
        EXPECT_LT(largest, std::size_t(1) << 20) << size.W << " x " << size.H;
    }
}

TEST(PngEncode, RoundTripsEveryPixelAndWritesAFile) {
    // Alpha runs 255 - x, so a lossless round trip must keep alpha too, not just colour.
    const auto pixmap = MakePixmap(13, 7, [](int x, int y) { return Argb(x * 19, y * 36, (x * y) & 255, 255 - x); });
    Bytes png;
    ASSERT_TRUE(platform::EncodePng(pixmap, png, 5));
    const auto back = platform::DecodePng(png.data(), png.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Pixels, pixmap.Pixels);

    testsupport::TempDir dir;
    ASSERT_TRUE(platform::SavePng(pixmap, dir / "shot.png"));
    std::ifstream file(dir / "shot.png", std::ios::binary);
    const Bytes saved{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(platform::DecodePng(saved.data(), saved.size())->Pixels, pixmap.Pixels);
    // A missing folder is not created and fails the save, and an empty pixmap has nothing to
    // encode.
    EXPECT_FALSE(platform::SavePng(pixmap, dir / "no-such-folder/shot.png"));
    EXPECT_FALSE(platform::EncodePng(platform::Pixmap(), png));
}

TEST(Jpeg, EncodesAndDecodesWithinTolerance) {
    // The right half has alpha 0, which checks that the decoded picture comes back opaque anyway.
    const auto pixmap =
        MakePixmap(16, 16, [](int x, int) { return x < 8 ? Argb(255, 200, 40, 40) : Argb(0, 30, 90, 220); });
    Bytes jpg;
    ASSERT_TRUE(platform::EncodeJpeg(pixmap, jpg, 95));
    const auto back = platform::LoadPixmap(jpg);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width, 16);
    for (int y = 0; y < 16; ++y)
        for (int x : {1, 14}) {
            const std::size_t at = std::size_t(y * 16 + x);
            const std::uint32_t want = pixmap.Pixels[at], got = back->Pixels[at];
            EXPECT_EQ(platform::AlphaOf(got), 255);  // alpha is dropped: JPEG pictures are opaque
            EXPECT_NEAR(platform::RedOf(got), platform::RedOf(want), 6);
            EXPECT_NEAR(platform::GreenOf(got), platform::GreenOf(want), 6);
            EXPECT_NEAR(platform::BlueOf(got), platform::BlueOf(want), 6);
        }
    // A truncated file never crashes; whatever it gives has the header's size.
    for (std::size_t cut : {std::size_t(3), jpg.size() / 3, jpg.size() - 2}) {
        const auto part = platform::DecodeJpeg(jpg.data(), cut);
        if (part) {
            // 16 * 16 = 256 pixels, the size the header gave.
            EXPECT_EQ(part->Pixels.size(), 256u);
        }
    }
    // A header claiming 60000 x 60000: patch the frame header's size fields.
    Bytes big = jpg;
    // Starts after the two-byte start marker and looks for FF C0, the baseline frame header: two
    // length bytes and a precision byte, then height and width, each two bytes high first; i + 9 <
    // size keeps i + 8 in range.
    for (std::size_t i = 2; i + 9 < big.size(); ++i)
        if (big[i] == 0xFF && big[i + 1] == 0xC0) {
            // 0xEA * 256 + 0x60 = 60000 for both height and width.
            big[i + 5] = 0xEA, big[i + 6] = 0x60, big[i + 7] = 0xEA, big[i + 8] = 0x60;
            break;
        }
    testsupport::StartMeasuringAllocations();
    EXPECT_FALSE(platform::DecodeJpeg(big.data(), big.size()));
    const std::size_t largest = testsupport::StopMeasuringAllocations();
    // 60000 * 60000 pixels would need gigabytes, so any buffer sized from the header would break
    // the 1 << 20 bound.
    EXPECT_LT(largest, std::size_t(1) << 20);
}

// ---- BMP and icon files ----------------------------------------------------------------------

void PutLE(Bytes& out, std::uint32_t v, int n) {
    // Writes the low n bytes of v little-endian, the order BMP and icon fields use.
    for (int i = 0; i < n; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// A DIB header and pixels, bottom-up. bpp 24 or 32; icon: doubled height and an AND mask.
Bytes Dib(int w, int h, int bpp, const std::function<std::uint32_t(int, int)>& color, bool icon,
          const std::function<bool(int, int)>& masked = {}) {
    Bytes out;
    // A 40-byte BITMAPINFOHEADER: size, width, height, one plane, bits per pixel, then six zero
    // fields, compression 0 among them.
    PutLE(out, 40, 4);
    PutLE(out, std::uint32_t(w), 4);
    // An icon's DIB height counts the colour rows plus the mask rows.
    PutLE(out, std::uint32_t(icon ? 2 * h : h), 4);
    PutLE(out, 1, 2);
    PutLE(out, std::uint32_t(bpp), 2);
    for (int i = 0; i < 6; ++i) PutLE(out, 0, 4);
    // Rows are padded to a multiple of 4 bytes: w = 3 at 24 bits gives (72 + 31) / 32 * 4 = 12,
    // nine pixel bytes and 3 padding.
    const int stride = ((w * bpp + 31) / 32) * 4;
    // Rows are stored bottom-up, so the last row is written first.
    for (int y = h - 1; y >= 0; --y) {
        Bytes row;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = color(x, y);
            // Channels are stored blue, green, red, with alpha last at 32 bits.
            row.insert(row.end(), {std::uint8_t(platform::BlueOf(c)), std::uint8_t(platform::GreenOf(c)),
                                   std::uint8_t(platform::RedOf(c))});
            if (bpp == 32) row.push_back(std::uint8_t(platform::AlphaOf(c)));
        }
        row.resize(std::size_t(stride), 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    if (icon) {
        // The AND mask has 1 bit per pixel, rows padded to 32 bits: w = 10 gives 4 bytes.
        const int maskStride = ((w + 31) / 32) * 4;
        for (int y = h - 1; y >= 0; --y) {
            Bytes row(std::size_t(maskStride), 0);
            for (int x = 0; x < w; ++x)
                if (masked && masked(x, y)) row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

// Writes the 6-byte header (reserved 0, type 1, count), one 16-byte entry for each picture, then
// the pictures in the same order.
Bytes Ico(const std::vector<std::pair<int, Bytes>>& pictures) {  // (side, data)
    Bytes out;
    PutLE(out, 0, 2);
    PutLE(out, 1, 2);
    PutLE(out, std::uint32_t(pictures.size()), 2);
    // The first picture follows the header and entries: with two pictures, 6 + 16 * 2 = 38.
    std::uint32_t offset = std::uint32_t(6 + 16 * pictures.size());
    for (const auto& [side, data] : pictures) {
        // Width and height take one byte each; side & 255 writes 256 as 0.
        out.insert(out.end(), {std::uint8_t(side & 255), std::uint8_t(side & 255), 0, 0});
        PutLE(out, 1, 2);
        PutLE(out, 32, 2);
        PutLE(out, std::uint32_t(data.size()), 4);
        PutLE(out, offset, 4);
        offset += std::uint32_t(data.size());
    }
    for (const auto& picture : pictures) out.insert(out.end(), picture.second.begin(), picture.second.end());
    return out;
}

TEST(Ico, DecodesTheLargestPictureOfPngOrBmpEntries) {
    const auto big = MakePixmap(32, 32, [](int x, int y) { return Argb(255, x * 8, y * 8, 3); });
    Bytes bigPng;
    ASSERT_TRUE(platform::EncodePng(big, bigPng));
    const auto small = [](int, int) { return Argb(255, 1, 2, 3); };
    // The 16 x 16 BMP comes first and the 32 x 32 PNG second, so only a choice by size returns the
    // big picture.
    const Bytes ico = Ico({{16, Dib(16, 16, 32, small, true)}, {32, bigPng}});
    const auto got = platform::DecodeIco(ico.data(), ico.size());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Pixels, big.Pixels);

    // 32-bit BMP pictures keep their alpha.
    const auto alpha = [](int x, int y) { return Argb(x * 30, y * 30, 100, 200); };
    // No mask function is given, so the mask is all zero and alpha comes only from the 32-bit
    // values.
    const Bytes ico32 = Ico({{8, Dib(8, 8, 32, alpha, true)}});
    ExpectPixels(platform::DecodeIco(ico32.data(), ico32.size()), 8, 8, alpha);

    // 24-bit BMP pictures take their transparency from the AND mask.
    const auto colour = [](int x, int y) { return Argb(255, x * 20, y * 20, 50); };
    const auto corner = [](int x, int y) { return x + y < 3; };
    // The entry says 10 x 10 but the DIB says 10 x 6, and the expected size follows the DIB.
    const Bytes ico24 = Ico({{10, Dib(10, 6, 24, colour, true, corner)}});
    ExpectPixels(platform::DecodeIco(ico24.data(), ico24.size()), 10, 6,
                 [&](int x, int y) { return corner(x, y) ? colour(x, y) & 0x00FFFFFFu : colour(x, y); });
}

TEST(Ico, WhatIsNotAnIconGivesNull) {
    const Bytes good = Ico({{8, Dib(
                                    8, 8, 32, [](int, int) { return Argb(255, 9, 9, 9); }, true)}});
    ASSERT_TRUE(platform::DecodeIco(good.data(), good.size()));
    const Bytes png = SmallRgbaPng();
    EXPECT_FALSE(platform::DecodeIco(png.data(), png.size()));
    EXPECT_FALSE(platform::DecodeIco(nullptr, 0));
    // Every prefix shorter than the whole file must fail, even one whose header and entries are
    // complete.
    for (std::size_t cut = 0; cut < good.size(); ++cut) EXPECT_FALSE(platform::DecodeIco(good.data(), cut)) << cut;
    Bytes badOffset = good;
    // The first entry's offset field sits at 6 + 12 = 18, so FF FF FF points far past the file's
    // end.
    badOffset[18] = 0xFF, badOffset[19] = 0xFF, badOffset[20] = 0xFF;
    EXPECT_FALSE(platform::DecodeIco(badOffset.data(), badOffset.size()));
    Bytes hugeBmp = good;                            // the picture's header claims 60000 x 60000 pixels
    hugeBmp[22 + 4] = 0x60, hugeBmp[22 + 5] = 0xEA;  // width 60000
    hugeBmp[22 + 8] = 0xC0, hugeBmp[22 + 9] = 0xD4, hugeBmp[22 + 10] = 0x01;  // height 2 x 60000
    testsupport::StartMeasuringAllocations();
    EXPECT_FALSE(platform::DecodeIco(hugeBmp.data(), hugeBmp.size()));
    const std::size_t largest = testsupport::StopMeasuringAllocations();
    EXPECT_LT(largest, std::size_t(1) << 20);
}

// The 14-byte file header is "BM", the file size, 4 reserved zero bytes and the pixel offset 14 +
// 40.
TEST(Bmp, DecodesAPlainBitmapFile) {
    const auto colour = [](int x, int y) { return Argb(255, x * 60, y * 90, 7); };
    const Bytes dib = Dib(3, 2, 24, colour, false);
    Bytes bmp{'B', 'M'};
    PutLE(bmp, std::uint32_t(14 + dib.size()), 4);
    PutLE(bmp, 0, 4);
    PutLE(bmp, 14 + 40, 4);
    bmp.insert(bmp.end(), dib.begin(), dib.end());
    ExpectPixels(platform::LoadPixmap(bmp), 3, 2, colour);
    // Cutting 3 bytes shortens the last stored row, the picture's top row, which must fail the
    // load.
    bmp.resize(bmp.size() - 3);
    EXPECT_FALSE(platform::LoadPixmap(bmp));
}

// ---- Cells and copies ----------------------------------------------------------------------------

TEST(CutCells, CellsRunAcrossThenDownAndMustFit) {
    // 7 x 4 with 2 x 2 cells: 3 columns (the odd column is unused), 2 rows.
    const auto strip = MakePixmap(7, 4, [](int x, int y) { return Argb(255, x, y, 0); });
    // Origins holds the top-left strip pixel of each expected cell, in order.
    struct Case {
        int W, H, First, Count;
        std::vector<std::pair<int, int>> Origins;  // empty: refused
    };
    // 7 / 2 gives 3 columns and 4 / 2 gives 2 rows, so cells 0..5 exist: first 4 with count 2
    // gives cells 4 and 5 at (2, 2) and (4, 2), while first 5 with count 2 needs cell 6 and is
    // refused whole, not cut short.
    const std::vector<Case> cases = {
        {2, 2, 0, 6, {{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}}},
        {2, 2, 4, 2, {{2, 2}, {4, 2}}},
        {2, 2, 5, 2, {}},
        {7, 4, 0, 1, {{0, 0}}},
        {8, 4, 0, 1, {}},
        {0, 2, 0, 1, {}},
        {2, 2, -1, 1, {}},
        {2, 2, 0, 0, {}},
    };
    for (const auto& c : cases) {
        const auto cells = platform::CutCells(strip, c.W, c.H, c.First, c.Count);
        ASSERT_EQ(cells.size(), c.Origins.size()) << c.W << "x" << c.H << " " << c.First << "+" << c.Count;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].Width, c.W);
            EXPECT_EQ(cells[i].Height, c.H);
            // A strip pixel is Argb(255, x, y, 0), so a cell's first and last pixels show its
            // origin and far corner.
            EXPECT_EQ(cells[i].Pixels[0], Argb(255, c.Origins[i].first, c.Origins[i].second, 0));
            const auto [x0, y0] = c.Origins[i];
            EXPECT_EQ(cells[i].Pixels.back(), Argb(255, x0 + c.W - 1, y0 + c.H - 1, 0));
        }
    }
}

TEST(CutCells, AbsurdCellCountsAreRefusedEvenWhenTheyFit) {
    const auto strip = MakePixmap(300, 300, [](int, int) { return 0u; });  // 90000 cells of 1 x 1
    EXPECT_TRUE(platform::CutCells(strip, 1, 1, 0, platform::kMaxCells + 1).empty());
    // 1000 cells come back in full, while kMaxCells + 1 gives none at all.
    EXPECT_EQ(platform::CutCells(strip, 1, 1, 0, 1000).size(), 1000u);
}

TEST(PixmapCopies, WhiteMaskKeepsAlphaAndGreyIsTheIntegerMean) {
    const auto p = MakePixmap(2, 1, [](int x, int) { return x ? Argb(0, 1, 2, 4) : Argb(77, 10, 20, 31); });
    const auto white = platform::WhiteMaskCopy(p);
    // The white mask sets red, green and blue to 255 and keeps alpha (77 and 0).
    EXPECT_EQ(white.Pixels, (std::vector<std::uint32_t>{Argb(77, 255, 255, 255), Argb(0, 255, 255, 255)}));
    const auto grey = platform::GreyscaleCopy(p);
    // Grey is the truncated mean of the three colour channels: (10 + 20 + 31) / 3 = 20 and (1 + 2
    // + 4) / 3 = 2, with alpha kept.
    EXPECT_EQ(grey.Pixels, (std::vector<std::uint32_t>{Argb(77, 20, 20, 20), Argb(0, 2, 2, 2)}));
}

}  // namespace
