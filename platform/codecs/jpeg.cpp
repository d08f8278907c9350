// libjpeg reports fatal errors through error_exit; ours longjmps back to the session function,
// whose state lives in a caller-owned struct (nothing with a destructor between setjmp and the
// calls that may jump).
#include "platform/codecs/jpeg.h"

#include "platform/codecs/png.h"
#include "platform/files.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace platform {

namespace {

// Base comes first so the jpeg_error_mgr pointer libjpeg hands back can be cast to the whole
// ErrorManager to reach Jump.
struct ErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

// libjpeg expects error_exit not to return; jumping back to the setjmp in RunDecode or RunEncode
// makes that function return false, and its caller still destroys the libjpeg object.
[[noreturn]] void OnError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(err->Jump, 1);
}
// Warnings and trace messages are dropped instead of printed.
void OnMessage(j_common_ptr) {}

// All decode state lives here, in the caller's frame, so a longjmp out of RunDecode skips no
// destructor and the caller can still clean up.
struct DecodeState {
    jpeg_decompress_struct Info{};
    ErrorManager Error{};
    std::vector<std::uint8_t> Rgb;
    int Width = 0, Height = 0;
};

bool RunDecode(DecodeState& s, const std::uint8_t* data, std::size_t size) {
    // setjmp returns nonzero only when OnError jumps back here.
    if (setjmp(s.Error.Jump)) return false;
    jpeg_mem_src(&s.Info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&s.Info, TRUE) != JPEG_HEADER_OK) return false;
    // For the size-to-data cap: a 1,000-byte file may promise at most 2,048,000 + 1,048,576 =
    // 3,096,576 pixels, on top of the side and area limits.
    const std::int64_t w = s.Info.image_width, h = s.Info.image_height;
    // Entropy-coded blocks take at least a bit each; a header promising more pixels than the
    // data could carry is refused before allocating.
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels ||
        w * h > std::int64_t(size) * 2048 + (std::int64_t(1) << 20))
        return false;
    s.Info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&s.Info);
    // RGB output is asked for, and any colour space that does not come out as three components is
    // refused.
    if (s.Info.output_components != 3) return false;
    s.Width = int(s.Info.output_width);
    s.Height = int(s.Info.output_height);
    s.Rgb.resize(std::size_t(s.Width) * std::size_t(s.Height) * 3);
    // Rows are decoded one scanline at a time straight into their place in Rgb.
    while (s.Info.output_scanline < s.Info.output_height) {
        JSAMPROW row = s.Rgb.data() + std::size_t(s.Info.output_scanline) * std::size_t(s.Width) * 3;
        jpeg_read_scanlines(&s.Info, &row, 1);
    }
    jpeg_finish_decompress(&s.Info);
    return true;
}

struct EncodeState {
    jpeg_compress_struct Info{};
    ErrorManager Error{};
    std::vector<std::uint8_t> Rgb;
    unsigned char* Buffer = nullptr;
    unsigned long BufferSize = 0;
};

bool RunEncode(EncodeState& s, const Pixmap& pixmap, int quality) {
    if (setjmp(s.Error.Jump)) return false;
    jpeg_mem_dest(&s.Info, &s.Buffer, &s.BufferSize);
    s.Info.image_width = JDIMENSION(pixmap.Width);
    s.Info.image_height = JDIMENSION(pixmap.Height);
    s.Info.input_components = 3;
    s.Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&s.Info);
    jpeg_set_quality(&s.Info, quality, TRUE);
    jpeg_start_compress(&s.Info, TRUE);
    while (s.Info.next_scanline < s.Info.image_height) {
        JSAMPROW row = s.Rgb.data() + std::size_t(s.Info.next_scanline) * std::size_t(pixmap.Width) * 3;
        jpeg_write_scanlines(&s.Info, &row, 1);
    }
    jpeg_finish_compress(&s.Info);
    return true;
}

}  // namespace

bool IsJpeg(const std::uint8_t* data, std::size_t size) {
    // A JPEG starts with the FF D8 start-of-image marker followed by the FF that opens the next
    // marker.
    return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

PixmapPtr DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    if (!IsJpeg(data, size)) return nullptr;
    DecodeState state;
    state.Info.err = jpeg_std_error(&state.Error.Base);
    state.Error.Base.error_exit = OnError;
    state.Error.Base.output_message = OnMessage;
    jpeg_create_decompress(&state.Info);
    const bool ok = RunDecode(state, data, size);
    // The decompressor is destroyed whether decoding succeeded or jumped out.
    jpeg_destroy_decompress(&state.Info);
    if (!ok) return nullptr;
    auto pixmap = std::make_shared<Pixmap>();
    pixmap->Width = state.Width;
    pixmap->Height = state.Height;
    pixmap->Pixels.resize(std::size_t(state.Width) * std::size_t(state.Height));
    const std::uint8_t* p = state.Rgb.data();
    // Each three RGB bytes become one opaque pixel.
    for (auto& px : pixmap->Pixels) {
        px = Argb(255, p[0], p[1], p[2]);
        p += 3;
    }
    return pixmap;
}

bool EncodeJpeg(const Pixmap& pixmap, std::vector<std::uint8_t>& out, int quality) {
    // A pixmap whose pixel count does not match its size is refused, since rows are read at Width
    // * 3 byte offsets.
    if (pixmap.Empty() || pixmap.Pixels.size() != std::size_t(pixmap.Width) * std::size_t(pixmap.Height)) return false;
    // For example, 0 becomes 1 and 150 becomes 100.
    quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    EncodeState state;
    // The RGB copy is made before libjpeg is set up, so RunEncode only reads rows from it.
    state.Rgb.reserve(pixmap.Pixels.size() * 3);
    for (std::uint32_t px : pixmap.Pixels) {
        state.Rgb.push_back(std::uint8_t(RedOf(px)));
        state.Rgb.push_back(std::uint8_t(GreenOf(px)));
        state.Rgb.push_back(std::uint8_t(BlueOf(px)));
    }
    state.Info.err = jpeg_std_error(&state.Error.Base);
    state.Error.Base.error_exit = OnError;
    state.Error.Base.output_message = OnMessage;
    jpeg_create_compress(&state.Info);
    const bool ok = RunEncode(state, pixmap, quality);
    jpeg_destroy_compress(&state.Info);
    // jpeg_mem_dest allocates and grows the output with malloc; it is copied out on success and
    // freed in every case.
    if (ok && state.Buffer) out.assign(state.Buffer, state.Buffer + state.BufferSize);
    std::free(state.Buffer);
    return ok;
}

bool SaveJpeg(const Pixmap& pixmap, const std::string& path, int quality) {
    std::vector<std::uint8_t> bytes;
    // The file is written only when encoding succeeded.
    return EncodeJpeg(pixmap, bytes, quality) && WriteFileAtomic(path, bytes.data(), bytes.size());
}

}  // namespace platform
