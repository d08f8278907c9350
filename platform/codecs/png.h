// PNG pictures: decoding into RGBA pixmaps and encoding pixmaps. Every input is untrusted: a
// truncated, corrupt or oversized file gives null, never a crash or an allocation the file
// itself cannot justify. Depends on libpng (only this file's .cpp includes it).
#pragma once
#include "platform/pixmap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Pictures larger than this on either side, or than the pixel budget, are refused before any
// pixel memory is allocated.
constexpr int kMaxPictureSide = 16384;
constexpr std::int64_t kMaxPicturePixels = std::int64_t(64) << 20;

// True when the bytes start with the PNG signature.
bool IsPng(const std::uint8_t* data, std::size_t size);

// Decodes a PNG of any colour type and depth (palette with transparency, grey, grey + alpha,
// RGB, RGBA, 16-bit, interlaced) into 0xAARRGGBB pixels; null when the data is not a whole,
// sane PNG.
PixmapPtr DecodePng(const std::uint8_t* data, std::size_t size);

// Encodes an RGBA PNG at the zlib level (0-9); false only when the pixmap is empty or invalid.
bool EncodePng(const Pixmap& pixmap, std::vector<std::uint8_t>& out, int level = 5);
// Writes the PNG file atomically; false on any failure.
bool SavePng(const Pixmap& pixmap, const std::string& path, int level = 5);

}  // namespace platform
