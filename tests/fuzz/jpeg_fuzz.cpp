// Fuzzes the JPEG reader as sprite images and pictures are loaded: through LoadPixmap, which
// knows a JPEG by its first three bytes (the input is given them, so the time goes to libjpeg's
// markers and scans). A picture must be whole and opaque, agree with the JPEG decoder called
// directly, and (when small) encode and decode again to its own size.
#include "platform/codecs/jpeg.h"
#include "platform/image_loaders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() >= 3) {
        bytes[0] = 0xFF;
        bytes[1] = 0xD8;
        bytes[2] = 0xFF;
    }
    const platform::PixmapPtr loaded = platform::LoadPixmap(bytes.data(), bytes.size());
    const platform::PixmapPtr decoded = platform::DecodeJpeg(bytes.data(), bytes.size());
    if (bool(loaded) != bool(decoded)) std::abort();
    if (!loaded) return 0;
    const platform::Pixmap& p = *loaded;
    if (p.Width <= 0 || p.Height <= 0 || p.Width != decoded->Width || p.Height != decoded->Height ||
        p.Pixels.size() != std::size_t(p.Width) * std::size_t(p.Height) || p.Pixels != decoded->Pixels)
        std::abort();
    for (std::uint32_t px : p.Pixels)
        if ((px >> 24) != 0xFF) std::abort();
    if (p.Pixels.size() <= 64 * 64) {
        std::vector<std::uint8_t> again;
        if (!platform::EncodeJpeg(p, again, 90)) std::abort();
        const platform::PixmapPtr back = platform::DecodeJpeg(again.data(), again.size());
        if (!back || back->Width != p.Width || back->Height != p.Height) std::abort();
    }
    return 0;
}
