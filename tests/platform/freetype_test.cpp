// FreeType fonts from memory: a TrueType face rendered at a pixel size, the loader chain, the
// size fallback on a bitmap-only face (made here as a tiny BDF font with one 8-pixel strike), and
// data that is no font at all.
#include "platform/codecs/freetype.h"
#include "platform/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// An 8-pixel bitmap font holding "A" and the space.
Bytes BitmapOnlyFont() {
    const std::string bdf =
        "STARTFONT 2.1\n"
        "FONT -quellar-test-medium-r-normal--8-80-75-75-c-80-iso8859-1\n"
        "SIZE 8 75 75\n"
        "FONTBOUNDINGBOX 8 8 0 -1\n"
        "STARTPROPERTIES 5\n"
        "PIXEL_SIZE 8\n"
        "FONT_ASCENT 7\n"
        "FONT_DESCENT 1\n"
        "CHARSET_REGISTRY \"ISO8859\"\n"
        "CHARSET_ENCODING \"1\"\n"
        "ENDPROPERTIES\n"
        "CHARS 2\n"
        "STARTCHAR space\nENCODING 32\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 -1\nBITMAP\n"
        "00\n00\n00\n00\n00\n00\n00\n00\nENDCHAR\n"
        "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 -1\nBITMAP\n"
        "18\n24\n42\n7E\n42\n42\n42\n00\nENDCHAR\n"
        "ENDFONT\n";
    return Bytes(bdf.begin(), bdf.end());
}

TEST(FreeTypeFont, OpensATrueTypeFaceFromMemoryAndRendersGlyphs) {
    Bytes ttf = ReadFile(kDejaVu);
    ASSERT_FALSE(ttf.empty()) << "the DejaVu fonts package provides the test font";
    const std::size_t size = ttf.size();
    auto font = platform::FreeTypeFont::LoadMemory(std::move(ttf), 20, 0);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->PixelSize(), 20);
    EXPECT_EQ(font->BufferSize(), size);  // the font owns the bytes it reads from
    EXPECT_GE(font->Height(), 20);
    EXPECT_LE(font->Height(), 30);
    EXPECT_GT(font->Ascend(), 0);
    EXPECT_LT(font->Descend(), 0);
    EXPECT_GT(font->CountGlyphs(), 100);
    EXPECT_NE(font->CharToGlyph('W'), 0);

    platform::Pixmap pixels;
    float ox, oy, advance;
    ASSERT_TRUE(font->RenderGlyph('W', pixels, ox, oy, advance));
    EXPECT_GT(pixels.Width, 10);
    EXPECT_GT(pixels.Height, 10);
    int opaque = 0;
    for (std::uint32_t px : pixels.Pixels) {
        EXPECT_EQ(px & 0x00FFFFFFu, 0x00FFFFFFu);  // white, the coverage in alpha
        opaque += platform::AlphaOf(px) == 255;
    }
    EXPECT_GT(opaque, 20);
    EXPECT_GT(advance, 10);

    const platform::Glyph* w = font->GetGlyph('W');
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Image);
    EXPECT_EQ(platform::ImageWidth(w->Image), pixels.Width);
    EXPECT_EQ(font->GetGlyph('W'), w);  // rendered once, then kept
    const platform::Glyph* space = font->GetGlyph(' ');
    ASSERT_TRUE(space);
    EXPECT_FALSE(space->Image);
    EXPECT_GT(space->Advance, 0);

    EXPECT_EQ(font->TextWidth(""), 0);
    EXPECT_GT(font->TextWidth("WW"), font->TextWidth("W"));
    EXPECT_EQ(font->TextWidth("WW"), int(std::lround(2 * w->Advance)));
    EXPECT_EQ(font->TextHeight("anything"), font->Height());

    // A larger size gives larger metrics; a scalable face accepts it as asked.
    auto big = platform::FreeTypeFont::Load(kDejaVu, 40);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->PixelSize(), 40);
    EXPECT_GT(big->TextWidth("W"), font->TextWidth("W"));
}

TEST(FreeTypeFont, ASizeTheFaceRefusesFallsBackToASmallerOne) {
    auto exact = platform::FreeTypeFont::LoadMemory(BitmapOnlyFont(), 8);
    ASSERT_TRUE(exact) << "FreeType opens BDF faces";
    EXPECT_EQ(exact->PixelSize(), 8);
    auto fallback = platform::FreeTypeFont::LoadMemory(BitmapOnlyFont(), 12);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->PixelSize(), 8);
    EXPECT_EQ(fallback->Height(), 8);
    platform::Pixmap a;
    float ox, oy, advance;
    ASSERT_TRUE(fallback->RenderGlyph('A', a, ox, oy, advance));
    EXPECT_EQ(a.Width, 8);
    EXPECT_EQ(a.Pixels[3], 0xFFFFFFFFu);  // the top row 00011000
    EXPECT_EQ(a.Pixels[0], 0x00FFFFFFu);
    EXPECT_EQ(advance, 8);
    EXPECT_FALSE(fallback->RenderGlyph('B', a, ox, oy, advance));
    EXPECT_EQ(fallback->GetGlyph('B'), nullptr);
    // Nothing at or below 7 pixels: no font.
    EXPECT_FALSE(platform::FreeTypeFont::LoadMemory(BitmapOnlyFont(), 7));
    // Absurd sizes are capped instead of asking for a gigantic glyph bitmap.
    auto capped = platform::FreeTypeFont::Load(kDejaVu, 2000000000);
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->PixelSize(), platform::kMaxFontPixelSize);
}

TEST(FreeTypeFont, DataThatIsNoFontGivesNull) {
    EXPECT_FALSE(platform::FreeTypeFont::LoadMemory(Bytes(5000, 0x5C), 16));
    EXPECT_FALSE(platform::FreeTypeFont::LoadMemory(Bytes{}, 16));
    EXPECT_FALSE(platform::FreeTypeFont::LoadMemory(ReadFile(kDejaVu), 0));
    Bytes cut = ReadFile(kDejaVu);
    cut.resize(cut.size() / 50);
    EXPECT_FALSE(platform::FreeTypeFont::LoadMemory(cut, 16));
    EXPECT_FALSE(platform::FreeTypeFont::Load("/no/such/font.ttf", 16));
}

class CountingLoader : public platform::FontLoader {
public:
    explicit CountingLoader(bool answers) : answers_(answers) {}
    platform::FontPtr LoadFont(const platform::FontSource& source, int size, int style) override {
        ++Calls;
        if (!answers_ || !source.Stream) return nullptr;
        Bytes bytes(std::size_t(source.Stream->Size()));
        if (source.Stream->Read(bytes.data(), bytes.size()) != bytes.size()) return nullptr;
        return platform::FreeTypeFont::LoadMemory(std::move(bytes), size, style);
    }
    int Calls = 0;

private:
    bool answers_;
};

TEST(FontLoaders, TheNewestLoaderIsAskedFirstAndFileNamesReachTheOwnLoader) {
    platform::ResetFontLoaders();
    auto older = std::make_shared<CountingLoader>(true);
    auto newer = std::make_shared<CountingLoader>(false);
    platform::AddFontLoader(older);
    platform::AddFontLoader(newer);

    const platform::StreamPtr stream = platform::CreateBankStream(std::make_shared<Bytes>(ReadFile(kDejaVu)));
    platform::FontSource source;
    source.Stream = stream.get();
    EXPECT_TRUE(platform::LoadImageFont(source, 14));
    EXPECT_EQ(newer->Calls, 1);
    EXPECT_EQ(older->Calls, 1);  // asked after the newer one gave nothing

    // A file name passes both (they only take streams) to the platform's own loader.
    auto font = platform::LoadImageFont(kDejaVu, 14);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->PixelSize(), 14);
    EXPECT_FALSE(platform::LoadImageFont("/no/such/font.ttf", 14));
    platform::ResetFontLoaders();
    EXPECT_FALSE(platform::SystemFontsFolder().empty());
}

}  // namespace
