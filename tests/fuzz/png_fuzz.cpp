// Fuzz target for the picture readers: PNG (and whatever else LoadPixmap recognises) and icon
// files. A result must be self-consistent; anything else must be a clean null.
#include "platform/image_loaders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Decoder = platform::PixmapPtr (*)(const std::uint8_t*, std::size_t);
    for (Decoder decode : {static_cast<Decoder>(platform::LoadPixmap), static_cast<Decoder>(platform::DecodeIco)}) {
        if (const auto pixmap = decode(data, size)) {
            if (pixmap->Width <= 0 || pixmap->Height <= 0 ||
                pixmap->Pixels.size() != std::size_t(pixmap->Width) * std::size_t(pixmap->Height))
                std::abort();
        }
    }
    return 0;
}
