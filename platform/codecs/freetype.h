// FreeType fonts: faces opened from memory (the font owns the buffer FreeType reads from for the
// life of the face), glyphs rendered on demand at one pixel size into images, text measuring,
// and the chain of font loaders (the newest loader is asked first; the platform's own loader,
// which opens font files by name, is always asked last). Sizes the face refuses fall back to the
// next smaller size it accepts.
#pragma once
#include "platform/font.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What a font is loaded from: a stream when Stream is set (read from its current position to its
// end), otherwise the file named by FileName.
struct FontSource {
    std::string FileName;
    platform::Stream* Stream = nullptr;
};

// Font style bits.
enum FontStyle : int { BoldFont = 1, ItalicFont = 2, SmoothFont = 4 };

// Sizes above this are treated as refused by every face (a glyph bitmap of such a size would be
// a huge allocation), so they fall back to it.
constexpr int kMaxFontPixelSize = 1000;

class FreeTypeFont : public Font {
public:
    ~FreeTypeFont() override;
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    // A font from the whole font file in memory; null when FreeType cannot open it or no size
    // from `size` down to 1 is accepted.
    static std::shared_ptr<FreeTypeFont> LoadMemory(std::vector<std::uint8_t> bytes, int size, int style = 0);
    // A font file by name (read whole into memory first).
    static std::shared_ptr<FreeTypeFont> Load(const std::string& path, int size, int style = 0);

    int Height() const override;     // line height in pixels
    int PixelSize() const override;  // the pixel size the face accepted
    const Glyph* GetGlyph(std::uint8_t ch) override;
    int Style() const;
    int Ascend() const;
    int Descend() const;
    int CountGlyphs() const;
    int CharToGlyph(int ch) const;  // 0 when the face has no glyph for the character
    std::size_t BufferSize() const;

    // Renders a character (Latin-1) into a white pixmap whose alpha is the coverage. Offsets as
    // in Glyph. The pixmap is empty for blank glyphs; false when the face has no such glyph.
    bool RenderGlyph(std::uint8_t ch, Pixmap& out, float& offsetX, float& offsetY, float& advance);

    int TextWidth(const std::string& text);  // the summed advances
    int TextHeight(const std::string& text) const;

protected:
    FreeTypeFont();
    // Opens the face from bytes the font keeps; false when it cannot (nothing is kept then).
    bool Open(std::vector<std::uint8_t> bytes, int size, int style);

private:
    struct Face;
    std::unique_ptr<Face> face_;
    std::array<std::optional<Glyph>, 256> glyphs_;
};
using FreeTypeFontPtr = std::shared_ptr<FreeTypeFont>;

class FontLoader {
public:
    virtual ~FontLoader() = default;
    // A font from the source, or null to let the next loader try.
    virtual FontPtr LoadFont(const FontSource& source, int size, int style) = 0;
};

void AddFontLoader(std::shared_ptr<FontLoader> loader);
// Forgets every added loader (the platform's own file loader stays).
void ResetFontLoaders();
// Asks the loaders, newest first; null when none can make the font.
FontPtr LoadImageFont(const FontSource& source, int size, int style = 0);
FontPtr LoadImageFont(const std::string& path, int size, int style = 0);

// The folder where the system keeps its fonts ("" when there is none).
std::string SystemFontsFolder();

}  // namespace platform
