// FreeType faces from memory. One FreeType library instance, made on first use and kept for the
// life of the program. Glyph bitmaps are checked against the picture budget before a pixmap is
// made of them.
#include "platform/codecs/freetype.h"

#include "platform/codecs/png.h"
#include "platform/files.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <filesystem>

namespace platform {

// Font files are a few megabytes at the most.
constexpr std::size_t kMaxFontBytes = std::size_t(64) << 20;

namespace {

// FreeType is initialised once, and a failure is remembered, so every later call returns null and
// every font open fails without retrying.
FT_Library Library() {
    static FT_Library library = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    return library;
}

}  // namespace

// The destructor body frees the FreeType face before the members are destroyed, so Buffer, which
// the face reads from, is still alive when FT_Done_Face runs.
struct FreeTypeFont::Face {
    std::vector<std::uint8_t> Buffer;  // FreeType reads from it while the face lives
    FT_Face Handle = nullptr;
    int Style = 0, Size = 0, Height = 0, Ascend = 0, Descend = 0;
    ~Face() {
        if (Handle) FT_Done_Face(Handle);
    }
};

FreeTypeFont::FreeTypeFont() = default;
FreeTypeFont::~FreeTypeFont() = default;

bool FreeTypeFont::Open(std::vector<std::uint8_t> bytes, int size, int style) {
    FT_Library library = Library();
    if (!library || bytes.empty() || size < 1) return false;
    auto face = std::make_unique<Face>();
    face->Buffer = std::move(bytes);
    // On failure Handle is reset so ~Face does not hand FreeType a handle it never made; the whole
    // Face, bytes included, is dropped and face_ stays as it was.
    if (FT_New_Memory_Face(library, face->Buffer.data(), FT_Long(face->Buffer.size()), 0, &face->Handle) != 0) {
        face->Handle = nullptr;
        return false;
    }
    // Sizes are tried downward from the request, capped at kMaxFontPixelSize: asking for 1200
    // starts at 1000, and if the face refuses 1000 and 999 the font opens at 998.
    int accepted = std::min(size, kMaxFontPixelSize);
    while (accepted > 0 && FT_Set_Pixel_Sizes(face->Handle, 0, FT_UInt(accepted)) != 0) --accepted;
    if (accepted == 0) return false;
    const FT_Size_Metrics& metrics = face->Handle->size->metrics;
    face->Style = style;
    face->Size = accepted;
    // FreeType metrics are 26.6 fixed point, so shifting by 6 keeps whole pixels: 1152 gives 18,
    // and because the shift floors, a descender of -300 gives -5.
    face->Height = int(metrics.height >> 6);
    face->Ascend = int(metrics.ascender >> 6);
    face->Descend = int(metrics.descender >> 6);
    face_ = std::move(face);
    return true;
}

std::shared_ptr<FreeTypeFont> FreeTypeFont::LoadMemory(std::vector<std::uint8_t> bytes, int size, int style) {
    std::shared_ptr<FreeTypeFont> font(new FreeTypeFont());
    if (!font->Open(std::move(bytes), size, style)) return nullptr;
    return font;
}

std::shared_ptr<FreeTypeFont> FreeTypeFont::Load(const std::string& path, int size, int style) {
    // When ReadWholeFile gives nothing or an empty buffer, no face is opened and the result is
    // null.
    auto bytes = ReadWholeFile(path, kMaxFontBytes);
    if (!bytes || bytes->empty()) return nullptr;
    return LoadMemory(std::move(*bytes), size, style);
}

int FreeTypeFont::Height() const { return face_ ? face_->Height : 0; }
int FreeTypeFont::PixelSize() const { return face_ ? face_->Size : 0; }
int FreeTypeFont::Style() const { return face_ ? face_->Style : 0; }
int FreeTypeFont::Ascend() const { return face_ ? face_->Ascend : 0; }
int FreeTypeFont::Descend() const { return face_ ? face_->Descend : 0; }
int FreeTypeFont::CountGlyphs() const { return face_ ? int(face_->Handle->num_glyphs) : 0; }
std::size_t FreeTypeFont::BufferSize() const { return face_ ? face_->Buffer.size() : 0; }

int FreeTypeFont::CharToGlyph(int ch) const { return face_ ? int(FT_Get_Char_Index(face_->Handle, FT_ULong(ch))) : 0; }

bool FreeTypeFont::RenderGlyph(std::uint8_t ch, Pixmap& out, float& offsetX, float& offsetY, float& advance) {
    out = Pixmap();
    offsetX = offsetY = advance = 0;
    if (!face_) return false;
    const FT_UInt index = FT_Get_Char_Index(face_->Handle, ch);
    if (index == 0) return false;
    if (FT_Load_Glyph(face_->Handle, index, FT_LOAD_DEFAULT) != 0) return false;
    FT_GlyphSlot slot = face_->Handle->glyph;
    // The style effects change the loaded glyph before it is rendered, so the slant and the extra
    // weight end up in the coverage copied below.
    if (face_->Style & ItalicFont) FT_GlyphSlot_Oblique(slot);
    if (face_->Style & BoldFont) FT_GlyphSlot_Embolden(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    advance = float(slot->advance.x) / 64.0f;
    offsetX = float(slot->bitmap_left);
    // offsetY is how far the bitmap's top edge sits below the line's top: with Ascend 14 and
    // bitmap_top 10 the glyph starts 4 pixels down.
    offsetY = float(face_->Ascend - slot->bitmap_top);
    const std::int64_t w = bitmap.width, h = bitmap.rows;
    // A blank glyph such as a space succeeds with an empty pixmap and keeps its advance.
    if (w == 0 || h == 0) return true;
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) return false;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
    out.Width = int(w);
    out.Height = int(h);
    out.Pixels.assign(std::size_t(w * h), 0);
    for (std::int64_t y = 0; y < h; ++y) {
        const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
        for (std::int64_t x = 0; x < w; ++x) {
            int coverage;
            // Mono rows pack eight pixels per byte, most significant bit first, so x = 10 reads
            // byte 1, bit 5. Grey levels are stretched to 0-255, so with 16 greys a value of 15
            // becomes 255.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                coverage = ((row[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
            else
                coverage = bitmap.num_grays > 1 ? row[x] * 255 / (bitmap.num_grays - 1) : row[x];
            out.Pixels[std::size_t(y * w + x)] = Argb(coverage, 255, 255, 255);
        }
    }
    return true;
}

const Glyph* FreeTypeFont::GetGlyph(std::uint8_t ch) {
    // Each byte value has its own slot, rendered on first request; the returned pointer into
    // glyphs_ stays valid for the life of the font. A failed render is not stored, so it is tried
    // again on the next call.
    auto& slot = glyphs_[ch];
    if (!slot) {
        Pixmap pixels;
        Glyph glyph;
        if (!RenderGlyph(ch, pixels, glyph.OffsetX, glyph.OffsetY, glyph.Advance)) return nullptr;
        // A blank glyph keeps no image but is still cached with its offsets and advance.
        if (!pixels.Empty()) glyph.Image = CreateImage(pixels, FilteredImage);
        slot = std::move(glyph);
    }
    return &*slot;
}

int FreeTypeFont::TextWidth(const std::string& text) {
    float width = 0;
    for (unsigned char ch : text)
        if (const Glyph* glyph = GetGlyph(ch)) width += glyph->Advance;
    // Advances are summed as floats and rounded once: three of 5.4 give 16.2, reported as 16, not
    // the 15 that rounding each would give.
    return int(std::lround(width));
}

int FreeTypeFont::TextHeight(const std::string&) const { return Height(); }

// ---- Loader chain ------------------------------------------------------------------------

namespace {

class FileFontLoader : public FontLoader {
public:
    FontPtr LoadFont(const FontSource& source, int size, int style) override {
        // This loader takes only file names, so a stream source that no added loader accepts gives
        // null.
        if (source.Stream || source.FileName.empty()) return nullptr;
        return FreeTypeFont::Load(source.FileName, size, style);
    }
};

std::vector<std::shared_ptr<FontLoader>>& Loaders() {
    static std::vector<std::shared_ptr<FontLoader>> loaders;
    return loaders;
}

}  // namespace

void AddFontLoader(std::shared_ptr<FontLoader> loader) {
    if (loader) Loaders().push_back(std::move(loader));
}

void ResetFontLoaders() { Loaders().clear(); }

FontPtr LoadImageFont(const FontSource& source, int size, int style) {
    auto& loaders = Loaders();
    // Walking from the back asks the most recently added loader first.
    for (auto it = loaders.rbegin(); it != loaders.rend(); ++it)
        if (FontPtr font = (*it)->LoadFont(source, size, style)) return font;
    // The file loader is asked last, after every added loader has said null, and ResetFontLoaders
    // cannot remove it.
    static FileFontLoader own;
    return own.LoadFont(source, size, style);
}

FontPtr LoadImageFont(const std::string& path, int size, int style) {
    FontSource source;
    source.FileName = path;
    return LoadImageFont(source, size, style);
}

std::string SystemFontsFolder() {
    // The first of these folders that exists is returned; the error_code form keeps a permission
    // or lookup error from throwing.
    for (const char* folder : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) return folder;
    }
    return "";
}

}  // namespace platform
