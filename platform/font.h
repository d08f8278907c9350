// Image fonts: a glyph image per character, drawn by DrawText with the render state.
// The built-in default font is used when no font is set. FreeType fonts (platform/codecs/freetype.h)
// are subclasses.
#pragma once
#include "platform/image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct Glyph {
    ImagePtr Image;     // null for blank glyphs such as space
    float OffsetX = 0;  // from the pen position to the image's left edge
    float OffsetY = 0;  // from the top of the line to the image's top edge
    float Advance = 0;  // pen movement after this glyph
};

class Font {
public:
    virtual ~Font() = default;
    virtual int Height() const = 0;                      // line height in pixels
    virtual const Glyph* GetGlyph(std::uint8_t ch) = 0;  // null when the font has no such glyph
    virtual int PixelSize() const { return Height(); }
};
using FontPtr = std::shared_ptr<Font>;

// The built-in default font (a small bitmap font compiled into the program).
FontPtr DefaultFont();

}  // namespace platform
