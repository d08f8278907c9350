// Picture decoding by content, strips cut into cells, and flash and grey copies. BMP and icon
// pictures are decoded here by hand; every offset and size is checked against the data before
// it is used, and pixel memory is only allocated once the data is known to hold the pixels.
#include "platform/image_loaders.h"

#include "platform/codecs/jpeg.h"
#include "platform/codecs/png.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

Pixmap Blank(int w, int h) {
    Pixmap p;
    p.Width = w;
    p.Height = h;
    p.Pixels.assign(std::size_t(w) * std::size_t(h), 0);
    return p;
}

struct Bytes {
    const std::uint8_t* Data;
    std::size_t Size;
    // Written as two comparisons so that at + n is never computed and cannot wrap around; a read
    // of n bytes at `at` is allowed only when both fit inside Size.
    bool Has(std::size_t at, std::size_t n) const { return at <= Size && n <= Size - at; }
    std::uint32_t U8(std::size_t at) const { return Data[at]; }
    // Little-endian: the low byte comes first, as in BMP and icon headers.
    std::uint32_t U16(std::size_t at) const { return std::uint32_t(Data[at]) | std::uint32_t(Data[at + 1]) << 8; }
    std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
};

// Counts the zero bits below the lowest set bit of the mask; a zero mask gives 0 rather than
// looping forever.
int MaskShift(std::uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}
// Scales a bitfield channel to 0-255: for mask 0x1F the shift is 0 and the maximum is 31, so a
// value of 16 gives 16 * 255 / 31 = 131, and 31 gives 255.
int MaskedChannel(std::uint32_t value, std::uint32_t mask) {
    if (!mask) return 0;
    const int shift = MaskShift(mask);
    const std::uint32_t max = mask >> shift;
    return int(((value & mask) >> shift) * 255u / max);
}

// A device-independent bitmap: the header at `header`, its pixels at `pixelsAt` (0: right after
// the header and palette, as in icons). Icons store twice the height: the colour rows, then a
// 1-bit AND mask.
PixmapPtr DecodeDib(Bytes in, std::size_t header, std::size_t pixelsAt, bool icon) {
    // Twelve bytes is the smallest header, and it is enough to read the header size and, for that
    // small header, every field used below.
    if (!in.Has(header, 12)) return nullptr;
    const std::uint32_t headerSize = in.U32(header);
    std::int64_t width, height;
    std::uint32_t bpp, compression = 0, colorsUsed = 0;
    std::size_t paletteEntry = 4;
    if (headerSize == 12) {
        width = in.U16(header + 4);
        // A signed height is needed because a negative height marks rows stored top to bottom.
        height = std::int16_t(in.U16(header + 6));
        bpp = in.U16(header + 10);
        paletteEntry = 3;
    } else if (headerSize >= 40 && headerSize <= 1024 && in.Has(header, headerSize)) {
        width = std::int32_t(in.U32(header + 4));
        height = std::int32_t(in.U32(header + 8));
        bpp = in.U16(header + 14);
        compression = in.U32(header + 16);
        colorsUsed = in.U32(header + 32);
    } else {
        return nullptr;
    }
    // The icon's stored height covers the colour rows and the AND mask, so only half of it is
    // picture.
    if (icon) height /= 2;
    const bool topDown = height < 0;
    if (topDown) height = -height;
    // The size is checked in 64 bits before any pixel memory is allocated.
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPicturePixels)
        return nullptr;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;

    std::uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
    std::size_t afterHeader = header + headerSize;
    // A 32-bit bitfield picture names its red, green and blue masks at offset 40. With a 40-byte
    // header those 12 bytes follow the header, so the palette and pixels start 12 bytes later. The
    // alpha mask is read only from headers of 56 bytes or more.
    if (compression == 3 && bpp == 32) {
        if (!in.Has(header + 40, 12)) return nullptr;
        for (int i = 0; i < 3; ++i) masks[i] = in.U32(header + 40 + std::size_t(i) * 4);
        masks[3] = headerSize >= 56 ? in.U32(header + 52) : 0;
        if (headerSize == 40) afterHeader += 12;
    } else if (compression != 0) {
        return nullptr;
    }

    std::vector<std::uint32_t> palette;
    if (bpp <= 8) {
        // A count of 0 means a full palette. A larger stated count is clipped to what the depth
        // can index.
        std::size_t entries = colorsUsed ? colorsUsed : (std::size_t(1) << bpp);
        entries = std::min<std::size_t>(entries, std::size_t(1) << bpp);
        if (!in.Has(afterHeader, entries * paletteEntry)) return nullptr;
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = afterHeader + i * paletteEntry;
            palette.push_back(Argb(255, int(in.U8(at + 2)), int(in.U8(at + 1)), int(in.U8(at))));
        }
        // The palette is padded with opaque black to 1 << bpp entries, so any index the pixel bits
        // can form is in range. For example, a 4-bit picture with three stored entries still reads
        // index 15 safely.
        palette.resize(std::size_t(1) << bpp, Argb(255, 0, 0, 0));
        afterHeader += entries * paletteEntry;
    }
    if (pixelsAt == 0) pixelsAt = afterHeader;

    const std::size_t w = std::size_t(width), h = std::size_t(height);
    // Rows are padded to 4 bytes. A 5-pixel 24-bit row is (120 + 31) / 32 * 4 = 16 bytes, and the
    // 1-bit mask row for it is 4 bytes.
    const std::size_t stride = ((w * bpp + 31) / 32) * 4;
    if (!in.Has(pixelsAt, stride * h)) return nullptr;
    const std::size_t maskStride = ((w + 31) / 32) * 4;
    const std::size_t maskAt = pixelsAt + stride * h;
    // The AND mask is used only when the data actually holds it. Otherwise the colour pixels are
    // kept as they are.
    const bool hasAndMask = icon && in.Has(maskAt, maskStride * h);

    auto out = std::make_shared<Pixmap>(Blank(int(w), int(h)));
    bool anyAlpha = false;
    for (std::size_t row = 0; row < h; ++row) {
        // Rows stored bottom-up are flipped: data row 0 goes to the last output row.
        const std::size_t y = topDown ? row : h - 1 - row;
        const std::uint8_t* src = in.Data + pixelsAt + row * stride;
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t px;
            switch (bpp) {
                case 1: px = palette[(src[x / 8] >> (7 - x % 8)) & 1]; break;
                // Within a 4-bit byte, the even pixel is the high nibble.
                case 4: px = palette[(src[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
                case 8: px = palette[src[x]]; break;
                case 24: px = Argb(255, src[x * 3 + 2], src[x * 3 + 1], src[x * 3]); break;
                default: {
                    const std::uint32_t v = Bytes{src + x * 4, 4}.U32(0);
                    const int a = masks[3] ? MaskedChannel(v, masks[3]) : 0;
                    if (a) anyAlpha = true;
                    px = Argb(a, MaskedChannel(v, masks[0]), MaskedChannel(v, masks[1]), MaskedChannel(v, masks[2]));
                }
            }
            out->Pixels[y * w + x] = px;
        }
    }
    // 32-bit pictures whose alpha bytes are all zero carry no alpha: they are opaque.
    if (bpp == 32 && !anyAlpha)
        for (auto& px : out->Pixels) px |= 0xFF000000u;
    // A set AND-mask bit clears the alpha, making that pixel transparent. It is skipped when a
    // 32-bit picture already carries real alpha.
    if (hasAndMask && !(bpp == 32 && anyAlpha)) {
        for (std::size_t row = 0; row < h; ++row) {
            const std::size_t y = topDown ? row : h - 1 - row;
            const std::uint8_t* src = in.Data + maskAt + row * maskStride;
            for (std::size_t x = 0; x < w; ++x)
                if ((src[x / 8] >> (7 - x % 8)) & 1) out->Pixels[y * w + x] &= 0x00FFFFFFu;
        }
    }
    return out;
}

}  // namespace

PixmapPtr DecodeBmp(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    // Eighteen bytes covers the 14-byte file header plus the 4-byte DIB header size read by
    // DecodeDib.
    if (!data || !in.Has(0, 18) || data[0] != 'B' || data[1] != 'M') return nullptr;
    const std::uint32_t pixelsAt = in.U32(10);
    // The pixel offset must lie beyond the file header and the smallest DIB header, and inside the
    // data.
    if (pixelsAt < 14 + 12 || pixelsAt >= size) return nullptr;
    return DecodeDib(in, 14, pixelsAt, false);
}

PixmapPtr DecodeIco(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    // An icon directory starts with a zero word and a type of 1 or 2, followed by a count of
    // 16-byte entries.
    if (!data || !in.Has(0, 6) || in.U16(0) != 0 || (in.U16(2) != 1 && in.U16(2) != 2)) return nullptr;
    const std::size_t count = in.U16(4);
    if (count == 0 || !in.Has(6, count * 16)) return nullptr;
    struct Entry {
        std::size_t Index;
        int Area, Depth;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + i * 16;
        // A stored width or height of 0 stands for 256.
        const int w = in.U8(at) ? int(in.U8(at)) : 256;
        const int h = in.U8(at + 1) ? int(in.U8(at + 1)) : 256;
        entries.push_back({i, w * h, int(in.U16(at + 6))});
    }
    // The largest picture first, the deepest of equal size; fall back to the others in turn.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.Area != b.Area ? a.Area > b.Area : a.Depth > b.Depth;
    });
    for (const Entry& e : entries) {
        const std::size_t at = 6 + e.Index * 16;
        const std::size_t length = in.U32(at + 8), offset = in.U32(at + 12);
        // Entries whose data does not fit are skipped, so the next-best picture is tried.
        if (length == 0 || !in.Has(offset, length)) continue;
        // Each entry's picture is decoded from its own slice of the data, so offsets inside it are
        // relative to the entry.
        PixmapPtr picture = IsPng(data + offset, length) ? DecodePng(data + offset, length)
                                                         : DecodeDib(Bytes{data + offset, length}, 0, 0, true);
        if (picture) return picture;
    }
    return nullptr;
}

PixmapPtr LoadPixmap(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0) return nullptr;
    if (IsPng(data, size)) return DecodePng(data, size);
    if (IsJpeg(data, size)) return DecodeJpeg(data, size);
    // Icons are not recognised here; they need DecodeIco directly.
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size);
    return nullptr;
}

std::vector<Pixmap> CutCells(const Pixmap& strip, int cellWidth, int cellHeight, int firstCell, int cellCount) {
    if (strip.Empty() || cellWidth <= 0 || cellHeight <= 0 || firstCell < 0 || cellCount < 1 || cellCount > kMaxCells)
        return {};
    // Partial cells at the right and bottom edges are dropped. A 100 x 40 strip in 32 x 32 cells
    // gives 3 columns and 1 row, so first 1 with count 2 fits, but count 3 does not.
    const int cols = strip.Width / cellWidth, rows = strip.Height / cellHeight;
    // The sum is done in 64 bits so that a large firstCell plus cellCount cannot overflow.
    if (std::int64_t(firstCell) + cellCount > std::int64_t(cols) * rows) return {};
    std::vector<Pixmap> cells;
    cells.reserve(std::size_t(cellCount));
    for (int k = firstCell; k < firstCell + cellCount; ++k) {
        // With 3 columns, cell 4 starts at column 1, row 1: (32, 32) for 32-pixel cells.
        const int x0 = (k % cols) * cellWidth, y0 = (k / cols) * cellHeight;
        Pixmap cell = Blank(cellWidth, cellHeight);
        for (int y = 0; y < cellHeight; ++y)
            std::copy_n(strip.Pixels.begin() + std::ptrdiff_t(std::size_t(y0 + y) * strip.Width + x0), cellWidth,
                        cell.Pixels.begin() + std::ptrdiff_t(std::size_t(y) * cellWidth));
        cells.push_back(std::move(cell));
    }
    return cells;
}

void MakeWhiteMask(Pixmap& pixmap) {
    // Sets all colour bits while keeping the alpha byte.
    for (auto& px : pixmap.Pixels) px |= 0x00FFFFFFu;
}

void MakeGreyscale(Pixmap& pixmap) {
    for (auto& px : pixmap.Pixels) {
        // The mean is truncated: (255, 0, 1) becomes 85.
        const int grey = (RedOf(px) + GreenOf(px) + BlueOf(px)) / 3;
        px = Argb(AlphaOf(px), grey, grey, grey);
    }
}

Pixmap WhiteMaskCopy(const Pixmap& pixmap) {
    Pixmap copy = pixmap;
    MakeWhiteMask(copy);
    return copy;
}

Pixmap GreyscaleCopy(const Pixmap& pixmap) {
    Pixmap copy = pixmap;
    MakeGreyscale(copy);
    return copy;
}

}  // namespace platform

namespace platform {

ImagePtr LoadImage(const std::vector<std::uint8_t>& bytes, int flags) {
    const PixmapPtr pixmap = LoadPixmap(bytes);
    return pixmap ? CreateImage(*pixmap, flags) : nullptr;
}

ImagePtr LoadAnimImage(const Pixmap& strip, int cellWidth, int cellHeight, int firstCell, int cellCount, int flags) {
    std::vector<Pixmap> cells = CutCells(strip, cellWidth, cellHeight, firstCell, cellCount);
    return cells.empty() ? nullptr : CreateImage(std::move(cells), flags);
}

ImagePtr LoadAnimImage(const std::vector<std::uint8_t>& bytes, int cellWidth, int cellHeight, int firstCell,
                       int cellCount, int flags) {
    const PixmapPtr strip = LoadPixmap(bytes);
    return strip ? LoadAnimImage(*strip, cellWidth, cellHeight, firstCell, cellCount, flags) : nullptr;
}

void ImageToWhiteMask(const ImagePtr& image, int frame) {
    // The new pixels have the frame's own size, so UpdateImage accepts them and refreshes the
    // texture. A null image or an out-of-range frame gives no pixels, and nothing happens.
    if (const Pixmap* pixels = ImagePixels(image, frame)) UpdateImage(image, frame, WhiteMaskCopy(*pixels));
}

void ImageToGreyscale(const ImagePtr& image, int frame) {
    if (const Pixmap* pixels = ImagePixels(image, frame)) UpdateImage(image, frame, GreyscaleCopy(*pixels));
}

}  // namespace platform
