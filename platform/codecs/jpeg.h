// JPEG pictures through libjpeg: encoding pixmaps (alpha is dropped) for the screenshot and image
// savers, and decoding, so folders of .jpg sprite images load like PNGs. Decoding treats its
// input as untrusted: oversized or broken data gives null.
#pragma once
#include "platform/pixmap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

bool IsJpeg(const std::uint8_t* data, std::size_t size);
PixmapPtr DecodeJpeg(const std::uint8_t* data, std::size_t size);

// quality is clamped to 1-100.
bool EncodeJpeg(const Pixmap& pixmap, std::vector<std::uint8_t>& out, int quality = 75);
bool SaveJpeg(const Pixmap& pixmap, const std::string& path, int quality = 75);

}  // namespace platform
