// Fonts from streams: the stream font and its loader (streams only; file names go on to the
// platform's own loader), the size fallback on a bitmap-only face, a font file of garbage, fonts
// through the resource loader; and bitmap fonts with their default images.
#include "framework/media/fonts.h"
#include "framework/files/container.h"
#include "framework/media/image_loaders.h"
#include "framework/media/spriteimage.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;
// These tests need this system font to be installed; without it ReadBytes has nothing to give.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The bytes are moved into a shared bank so the stream keeps them alive for its own lifetime.
platform::StreamPtr StreamOf(Bytes bytes) {
    return platform::CreateBankStream(std::make_shared<Bytes>(std::move(bytes)));
}

// A stream that claims more than it holds.
class ShortStream : public platform::Stream {
public:
    // Reads pass straight through to a bank stream, but Size claims 100 bytes more than it holds.
    // A loader that trusts Size therefore comes up short, and the test expects null for that case.
    explicit ShortStream(Bytes bytes) : inner_(StreamOf(std::move(bytes))) {}
    std::size_t Read(void* data, std::size_t n) override { return inner_->Read(data, n); }
    // Writing is not supported and always reports 0 bytes.
    std::size_t Write(const void*, std::size_t) override { return 0; }
    bool Eof() override { return inner_->Eof(); }
    std::int64_t Pos() override { return inner_->Pos(); }
    std::int64_t Size() override { return inner_->Size() + 100; }

private:
    platform::StreamPtr inner_;
};

// A BDF font with a single 10-pixel glyph, "I", which advances 6 pixels. There are no scalable
// outlines, so only its one fixed size can be chosen.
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
    const auto font = TFreeTypeFontStream::LoadStream(*StreamOf(testsupport::ReadBytes(kDejaVu)), 16, 0);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->PixelSize(), 16);
    EXPECT_GT(font->TextWidth("Hello"), 20);

    // A request for 15 pixels on a face that only has 10 falls back to 10. Two glyphs of advance 6
    // measure 12.
    const auto fallback = TFreeTypeFontStream::LoadStream(*StreamOf(BitmapOnlyFont()), 15, 0);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->PixelSize(), 10);
    EXPECT_EQ(fallback->TextWidth("II"), 12);
}

TEST(StreamFont, EmptyShortOrGarbageStreamsGiveNull) {
    EXPECT_FALSE(TFreeTypeFontStream::LoadStream(*StreamOf(Bytes{}), 16, 0));
    // Ten thousand bytes of 0x42 are not a font, so the loader gives null rather than a broken
    // font.
    EXPECT_FALSE(TFreeTypeFontStream::LoadStream(*StreamOf(Bytes(10000, 0x42)), 16, 0));
    ShortStream shortStream(testsupport::ReadBytes(kDejaVu));
    EXPECT_FALSE(TFreeTypeFontStream::LoadStream(shortStream, 16, 0));
}

TEST(StreamFontLoader, TakesStreamsOnlyAndIsAskedBeforeTheFileLoader) {
    TFreeTypeFontLoaderStream loader;
    platform::FontSource file;
    file.FileName = kDejaVu;
    // A source carrying only a file name is left to other loaders; the stream loader declines it.
    EXPECT_FALSE(loader.LoadFont(file, 12, 0));
    const platform::StreamPtr ttf = StreamOf(testsupport::ReadBytes(kDejaVu));
    platform::FontSource stream;
    stream.Stream = ttf.get();
    const platform::FontPtr font = loader.LoadFont(stream, 12, 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<TFreeTypeFontStream>(font));

    // After the loader list is reset, registering the stream loader must not shadow file names;
    // the platform's own loader still opens them.
    platform::ResetFontLoaders();
    RegisterStreamFontLoader();
    EXPECT_TRUE(platform::LoadImageFont(kDejaVu, 12));  // the platform's loader opens file names
}

TEST(StreamFontLoader, ResourceFontsComeThroughTheStreamLoader) {
    platform::SelectBackend(platform::Backend::Headless);
    RegisterStreamFontLoader();
    testsupport::TempDir dir;
    std::filesystem::copy_file(kDejaVu, dir / "menu.ttf");
    // The resource path is read into a stream, and the stream loader produces the font.
    const platform::FontPtr font = LoadResourceImageFont(dir / "menu.ttf", 20, 0);
    ASSERT_TRUE(font);
    EXPECT_TRUE(std::dynamic_pointer_cast<TFreeTypeFontStream>(font));
    EXPECT_EQ(font->PixelSize(), 20);
    testsupport::WriteText(dir / "junk.ttf", std::string(3000, '\x07'));
    EXPECT_FALSE(LoadResourceImageFont(dir / "junk.ttf", 20, 0));
    EXPECT_FALSE(LoadResourceImageFont(dir / "missing.ttf", 20, 0));
}

// A font file larger than the stream font takes is refused by its size, before a byte of it is
// read (the file here is sparse: 100 MB that take neither disk nor, unread, memory).
TEST(StreamFontLoader, AResourceFontLargerThanTheStreamFontTakesIsNeverRead) {
    platform::SelectBackend(platform::Backend::Headless);
    RegisterStreamFontLoader();
    testsupport::TempDir dir;
    { std::ofstream create(dir / "huge.ttf"); }
    // resize_file makes the file 100 << 20 = 104857600 bytes without writing them.
    std::filesystem::resize_file(dir / "huge.ttf", std::uintmax_t(100) << 20);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadResourceImageFont(dir / "huge.ttf", 20, 0));
    const std::string said = testing::internal::GetCapturedStderr();
    // The limit in the message is the stream font's maximum plus the packed-file header size.
    const std::size_t bound = std::size_t(kMaxFontStreamSize) + kPackedFileHeaderSize;
    EXPECT_NE(said.find("huge.ttf: larger than " + std::to_string(bound) + " bytes, not read"), std::string::npos)
        << said;
}

TEST(BitmapFont, MissingCharactersGetTheDefaultImage) {
    platform::SelectBackend(platform::Backend::Headless);
    testsupport::TempDir dir;
    testsupport::WritePng(dir / "65.png", testsupport::PixmapOf(4, 6, [](int, int) { return 0xFFFFFFFFu; }));
    // The folder holds only 65.png, so character 65 gets that 4-pixel-wide image and every other
    // slot gets the default sprite image.
    const mTBitmapFontPtr font = LoadBitmapFont(dir.Path().string(), 0, "png");
    ASSERT_TRUE(font);
    ASSERT_TRUE(DefaultSpriteImage);
    EXPECT_EQ(platform::ImageWidth(font->Characters[65]), 4);
    for (int k : {0, 64, 66, 255}) EXPECT_EQ(font->Characters[std::size_t(k)], DefaultSpriteImage->ImagePointer) << k;
}

}  // namespace
