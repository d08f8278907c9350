// PNG through libpng. libpng reports errors by longjmp, so each libpng session runs in a small
// function whose state lives in a struct owned by the caller: nothing with a destructor is
// created between setjmp and the calls that may jump.
#include "platform/codecs/png.h"

#include "platform/files.h"

#include <png.h>

#include <cstring>

namespace platform {

namespace {

// Memory source for libpng's read callback. Pos only grows through ReadFromMemory, which checks
// the length first, so Pos never passes Size.
struct ReadCursor {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // The remaining length is computed as Size - Pos, so a huge count cannot overflow the check.
    // png_error reaches OnError, which jumps back to RunDecode's setjmp, so a short file makes the
    // decode return false.
    if (count > cursor->Size - cursor->Pos) png_error(png, "truncated");
    std::memcpy(out, cursor->Data + cursor->Pos, count);
    cursor->Pos += count;
}

// libpng needs its error handler not to return: the jump lands in RunDecode or RunEncode. Warnings
// are dropped.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Owned by DecodePng, so its vectors are destroyed normally even after a longjmp out of RunDecode.
struct DecodeState {
    ReadCursor Cursor{};
    png_uint_32 Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgba;
    std::vector<png_bytep> Rows;
};

// deflate cannot expand data by more than about 1032 : 1; a header whose pixels need more
// memory than the file could ever unpack to is a lie, refused before allocating.
bool PlausibleSize(png_uint_32 w, png_uint_32 h, std::size_t fileSize) {
    if (w == 0 || h == 0 || w > png_uint_32(kMaxPictureSide) || h > png_uint_32(kMaxPictureSide)) return false;
    const std::int64_t pixels = std::int64_t(w) * std::int64_t(h);
    if (pixels > kMaxPicturePixels) return false;
    // Raw scanlines of the smallest form (1 bit per pixel) the file could hold.
    const std::int64_t minRaw = std::int64_t(h) * ((std::int64_t(w) + 7) / 8 + 1);
    // The 1100 and 4096 leave slack above deflate's ratio and for headers. Example: a 16384 x
    // 16384 header needs 16384 rows of 2049 bytes, 33,570,816 bytes in all, so it passes only for
    // files of at least 30,516 bytes.
    return minRaw <= std::int64_t(fileSize) * 1100 + 4096;
}

bool RunDecode(png_structp png, png_infop info, DecodeState& s) {
    // setjmp returns nonzero when a libpng call below jumps here through OnError. Everything it
    // touches lives in s.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &s.Cursor, ReadFromMemory);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    // libpng itself refuses larger sides, and allocates at most 8 MiB for a single chunk.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    s.Width = png_get_image_width(png, info);
    s.Height = png_get_image_height(png, info);
    // Checked straight after the header, before any pixel memory is allocated.
    if (!PlausibleSize(s.Width, s.Height, s.Cursor.Size)) return false;

    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    // These transforms bring every colour type and depth to 8-bit RGBA. Palettes and low-bit grey
    // are expanded, tRNS becomes alpha, 16 bits are scaled down and grey is widened to RGB. An
    // opaque 0xFF alpha is then appended where none exists.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Lets png_read_image run every interlace pass into whole rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms each row must be exactly 4 bytes per pixel. Any other layout is
    // refused, so png_read_image can never write past the rows.
    if (png_get_rowbytes(png, info) != std::size_t(s.Width) * 4) return false;

    s.Rgba.resize(std::size_t(s.Width) * s.Height * 4);
    s.Rows.resize(s.Height);
    // Rows point into Rgba, so Rgba must not be resized after this.
    for (png_uint_32 y = 0; y < s.Height; ++y) s.Rows[y] = s.Rgba.data() + std::size_t(y) * s.Width * 4;
    png_read_image(png, s.Rows.data());
    return true;
}

struct WriteState {
    std::vector<std::uint8_t>* Out = nullptr;
    std::vector<std::uint8_t> Rgba;
    std::vector<png_bytep> Rows;
};

// Appends to the caller's vector. EncodePng empties it first, so it ends up holding only this PNG.
void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}
void FlushNothing(png_structp) {}

bool RunEncode(png_structp png, png_infop info, const Pixmap& pixmap, int level, WriteState& s) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, s.Out, WriteToMemory, FlushNothing);
    png_set_compression_level(png, level);
    // Always written as 8-bit RGBA, not interlaced.
    png_set_IHDR(png, info, png_uint_32(pixmap.Width), png_uint_32(pixmap.Height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, s.Rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool IsPng(const std::uint8_t* data, std::size_t size) { return data && size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

PixmapPtr DecodePng(const std::uint8_t* data, std::size_t size) {
    if (!IsPng(data, size)) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    DecodeState state;
    state.Cursor = ReadCursor{data, size, 0};
    const bool ok = RunDecode(png, info, state);
    // Both libpng structs are freed whether the decode succeeded or not.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return nullptr;

    auto pixmap = std::make_shared<Pixmap>();
    pixmap->Width = int(state.Width);
    pixmap->Height = int(state.Height);
    pixmap->Pixels.resize(std::size_t(state.Width) * state.Height);
    const std::uint8_t* p = state.Rgba.data();
    for (auto& px : pixmap->Pixels) {
        // Each pixel is read as bytes R, G, B, A and handed to Argb alpha first. For example,
        // bytes 10, 20, 30, 255 become Argb(255, 10, 20, 30).
        px = Argb(p[3], p[0], p[1], p[2]);
        p += 4;
    }
    return pixmap;
}

bool EncodePng(const Pixmap& pixmap, std::vector<std::uint8_t>& out, int level) {
    // The pixel count must match Width x Height, or the rows built below would read past Pixels.
    if (pixmap.Empty() || pixmap.Pixels.size() != std::size_t(pixmap.Width) * std::size_t(pixmap.Height)) return false;
    // The level is clamped into zlib's 0..9 range: 12 becomes 9 and -3 becomes 0.
    if (level < 0) level = 0;
    if (level > 9) level = 9;
    WriteState state;
    state.Out = &out;
    state.Rgba.resize(pixmap.Pixels.size() * 4);
    std::uint8_t* p = state.Rgba.data();
    // Pixels are unpacked into the R, G, B, A byte order that RGB_ALPHA at 8 bits expects.
    for (std::uint32_t px : pixmap.Pixels) {
        *p++ = std::uint8_t(RedOf(px));
        *p++ = std::uint8_t(GreenOf(px));
        *p++ = std::uint8_t(BlueOf(px));
        *p++ = std::uint8_t(AlphaOf(px));
    }
    state.Rows.resize(std::size_t(pixmap.Height));
    for (int y = 0; y < pixmap.Height; ++y)
        state.Rows[std::size_t(y)] = state.Rgba.data() + std::size_t(y) * pixmap.Width * 4;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    out.clear();
    const bool ok = RunEncode(png, info, pixmap, level, state);
    png_destroy_write_struct(&png, &info);
    // A failed write may have appended part of a file already, so the output is emptied again.
    if (!ok) out.clear();
    return ok;
}

bool SavePng(const Pixmap& pixmap, const std::string& path, int level) {
    std::vector<std::uint8_t> bytes;
    // The file is written only when encoding succeeded.
    return EncodePng(pixmap, bytes, level) && WriteFileAtomic(path, bytes.data(), bytes.size());
}

}  // namespace platform
