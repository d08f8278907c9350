// Fonts from streams: the stream font and its loader (streams only; file names go on to the
// platform's own loader), the size fallback on a bitmap-only face, a font file of garbage, fonts
// through the resource loader; and bitmap fonts with their default images.
#include "framework/fonts.h"
#include "framework/image_loaders.h"
#include "framework/spriteimage.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using Bytes = std::vector<std::uint8_t>;
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class BytesStream : public platform::FontStream {
public:
    explicit BytesStream(Bytes bytes) : bytes_(std::move(bytes)) {}
    std::int64_t Size() override { return std::int64_t(bytes_.size()); }
    std::size_t Read(void* into, std::size_t count) override {
        count = std::min(count, bytes_.size() - pos_);
        if (count) std::memcpy(into, bytes_.data() + pos_, count);
        pos_ += count;
        return count;
    }

private:
    Bytes bytes_;
    std::size_t pos_ = 0;
};

// A stream that claims more than it holds.
class ShortStream : public BytesStream {
public:
    using BytesStream::BytesStream;
    std::int64_t Size() override { return BytesStream::Size() + 100; }
};

Bytes BitmapOnlyFont() {
    const std::string bdf =
        "STARTFONT 2.1\nFONT -quellar-test-medium-r-normal--10-100-75-75-c-80-iso8859-1\nSIZE 10 75 75\n"
        "FONTBOUNDINGBOX 6 10 0 -2\nSTARTPROPERTIES 5\nPIXEL_SIZE 10\nFONT_ASCENT 8\nFONT_DESCENT 2\n"
        "CHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\n"
        "STARTCHAR I\nENCODING 73\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 6 10 0 -2\nBITMAP\n"
        "F8\n20\n20\n20\n20\n20\n20\nF8\n00\n00\nENDCHAR\nENDFONT\n";
    return Bytes(bdf.begin(), bdf.end());
}

TEST(StreamFont, OpensFromAStreamAndFallsBackToASizeTheFaceAccepts) {
    BytesStream ttf(testsupport::ReadBytes(kDejaVu));
    const auto font = TFreeTypeFontStream::LoadStream(ttf, 16, 0);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->PixelSize(), 16);
    EXPECT_GT(font->TextWidth("Hello"), 20);

    BytesStream bdf(BitmapOnlyFont());
    const auto fallback = TFreeTypeFontStream::LoadStream(bdf, 15, 0);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->PixelSize(), 10);
    EXPECT_EQ(fallback->TextWidth("II"), 12);
}

TEST(StreamFont, EmptyShortOrGarbageStreamsGiveNull) {
    BytesStream empty(Bytes{});
    EXPECT_FALSE(TFreeTypeFontStream::LoadStream(empty, 16, 0));
    BytesStream garbage(Bytes(10000, 0x42));
    EXPECT_FALSE(TFreeTypeFontStream::LoadStream(garbage, 16, 0));
    ShortStream shortStream(testsupport::ReadBytes(kDejaVu));
    EXPECT_FALSE(TFreeTypeFontStream::LoadStream(shortStream, 16, 0));
}

TEST(StreamFontLoader, TakesStreamsOnlyAndIsAskedBeforeTheFileLoader) {
    TFreeTypeFontLoaderStream loader;
    platform::FontSource file;
    file.FileName = kDejaVu;
    EXPECT_FALSE(loader.LoadFont(file, 12, 0));
    BytesStream ttf(testsupport::ReadBytes(kDejaVu));
    platform::FontSource stream;
    stream.Stream = &ttf;
    const platform::FontPtr font = loader.LoadFont(stream, 12, 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<TFreeTypeFontStream>(font));

    platform::ResetFontLoaders();
    RegisterStreamFontLoader();
    EXPECT_TRUE(platform::LoadImageFont(kDejaVu, 12));  // the platform's loader opens file names
}

TEST(StreamFontLoader, ResourceFontsComeThroughTheStreamLoader) {
    platform::SelectBackend(platform::Backend::Headless);
    RegisterStreamFontLoader();
    testsupport::TempDir dir;
    std::filesystem::copy_file(kDejaVu, dir / "menu.ttf");
    const platform::FontPtr font = LoadResourceImageFont(dir / "menu.ttf", 20, 0);
    ASSERT_TRUE(font);
    EXPECT_TRUE(std::dynamic_pointer_cast<TFreeTypeFontStream>(font));
    EXPECT_EQ(font->PixelSize(), 20);
    testsupport::WriteText(dir / "junk.ttf", std::string(3000, '\x07'));
    EXPECT_FALSE(LoadResourceImageFont(dir / "junk.ttf", 20, 0));
    EXPECT_FALSE(LoadResourceImageFont(dir / "missing.ttf", 20, 0));
}

TEST(BitmapFont, MissingCharactersGetTheDefaultImage) {
    platform::SelectBackend(platform::Backend::Headless);
    testsupport::TempDir dir;
    testsupport::WritePng(dir / "65.png", testsupport::PixmapOf(4, 6, [](int, int) { return 0xFFFFFFFFu; }));
    const mTBitmapFontPtr font = LoadBitmapFont(dir.Path().string(), 0, "png");
    ASSERT_TRUE(font);
    ASSERT_TRUE(DefaultSpriteImage);
    EXPECT_EQ(platform::ImageWidth(font->Characters[65]), 4);
    for (int k : {0, 64, 66, 255}) EXPECT_EQ(font->Characters[std::size_t(k)], DefaultSpriteImage->ImagePointer) << k;
}

}  // namespace
