// Image loaders: pictures from bytes (PNG, JPEG, BMP, and the icon format), strips cut into
// cells, and the white-mask and greyscale copies used for hit flashes. Every input is untrusted:
// anything that does not decode gives null, never a crash or a huge allocation.
#pragma once
#include "platform/image.h"
#include "platform/pixmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Decodes PNG, JPEG or BMP data (recognised by content); null when it is none of them or broken.
PixmapPtr LoadPixmap(const std::uint8_t* data, std::size_t size);
inline PixmapPtr LoadPixmap(const std::vector<std::uint8_t>& bytes) { return LoadPixmap(bytes.data(), bytes.size()); }

// An image of one frame from picture bytes; null when they do not decode.
ImagePtr LoadImage(const std::vector<std::uint8_t>& bytes, int flags = DefaultImageFlags);
// An animation image cut from a strip; null when the bytes do not decode or the cells don't fit.
ImagePtr LoadAnimImage(const std::vector<std::uint8_t>& bytes, int cellWidth, int cellHeight, int firstCell,
                       int cellCount, int flags = DefaultImageFlags);
ImagePtr LoadAnimImage(const Pixmap& strip, int cellWidth, int cellHeight, int firstCell, int cellCount,
                       int flags = DefaultImageFlags);

// Cuts cells of w x h from a strip: cols = W / w, rows = H / h, cell k at ((k mod cols) w,
// (k div cols) h). Cells first .. first + count - 1 are returned; empty when the sizes are not
// positive, the count is below 1 or above kMaxCells, or the cells do not all fit.
constexpr int kMaxCells = 65536;
std::vector<Pixmap> CutCells(const Pixmap& strip, int cellWidth, int cellHeight, int firstCell, int cellCount);

// Every pixel white with its alpha kept; every pixel's red, green and blue their integer mean.
void MakeWhiteMask(Pixmap& pixmap);
void MakeGreyscale(Pixmap& pixmap);
Pixmap WhiteMaskCopy(const Pixmap& pixmap);
Pixmap GreyscaleCopy(const Pixmap& pixmap);
// The image's frames turned white / grey in place (frames out of range are ignored).
void ImageToWhiteMask(const ImagePtr& image, int frame);
void ImageToGreyscale(const ImagePtr& image, int frame);

// Uncompressed BMP (1, 4, 8, 24 and 32 bits per pixel, either row order).
PixmapPtr DecodeBmp(const std::uint8_t* data, std::size_t size);
// An icon file: the largest of its pictures (PNG or BMP with its AND mask); null when the data
// is not an icon file or no picture in it decodes.
PixmapPtr DecodeIco(const std::uint8_t* data, std::size_t size);

}  // namespace platform
