// The writer's pieces: PNG encoding, the manifest file and the built-in file names on disk.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/tools/generated_files.h"
#include "tools/assetgen/data.h"

namespace {

// Encodes a 3x2 picture and decodes it with the test decoder; every pixel must come back exactly,
// no tIME chunk may appear, and encoding twice must give the same bytes.
TEST(AssetWriter, PngKeepsEveryPixelAndWritesNoTimeChunk) {
    assetgen::Rgba picture(3, 2);
    picture.Pixels = {0xff102030u, 0x00000000u, 0x80ff0000u, 0x01010101u, 0xffffffffu, 0x7f00ff00u};
    const auto bytes = assetgen::EncodePng(picture);
    auto decoded = gentest::DecodePng(bytes);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->Width, 3);
    ASSERT_EQ(decoded->Height, 2);
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
        std::uint32_t p = picture.Pixels[i];
        // The decoder returns four bytes per pixel in R, G, B, A order, so pixel i starts at byte
        // 4*i; the packed value keeps alpha in its top byte and red, green and blue below it.
        EXPECT_EQ(decoded->Rgba[4 * i + 0], std::uint8_t(p >> 16)) << i;
        EXPECT_EQ(decoded->Rgba[4 * i + 1], std::uint8_t(p >> 8)) << i;
        EXPECT_EQ(decoded->Rgba[4 * i + 2], std::uint8_t(p)) << i;
        EXPECT_EQ(decoded->Rgba[4 * i + 3], std::uint8_t(p >> 24)) << i;
    }
    // A plain search of the raw bytes for the chunk name is enough, because a tIME chunk would
    // carry its name as these four letters.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("tIME"), std::string::npos);
    // A second encode of the same picture must match byte for byte, so regenerated files do not
    // differ between runs.
    EXPECT_EQ(assetgen::EncodePng(picture), bytes);
}

// Both an empty picture and a 4x4 picture holding only 3 of its 16 pixels must throw.
TEST(AssetWriter, RefusesAPictureWithoutPixels) {
    EXPECT_THROW(assetgen::EncodePng(assetgen::Rgba()), std::runtime_error);
    assetgen::Rgba wrong(4, 4);
    wrong.Pixels.resize(3);
    EXPECT_THROW(assetgen::EncodePng(wrong), std::runtime_error);
}

TEST(AssetWriter, BuiltinNamesStayInsideTheirFolder) {
    // Each ".." segment becomes "dotdot" and a leading slash is dropped, so the name stays
    // relative to the folder it is joined to.
    EXPECT_EQ(assetgen::BuiltinDiskName("../../_quellar/gfx/gui/a.png"), "dotdot/dotdot/_quellar/gfx/gui/a.png");
    EXPECT_EQ(assetgen::BuiltinDiskName("/etc/x.wav"), "etc/x.wav");
    EXPECT_EQ(assetgen::BuiltinDiskName("gfx/lp.png"), "gfx/lp.png");
}

TEST(AssetWriter, ManifestRoundTripsAndSkipsBrokenLines) {
    testsupport::TempDir dir;
    assetgen::Writer out(dir.Path() / "dist", dir.Path() / "builtin");
    assetgen::Rgba dot(2, 2);
    dot.Pixels.assign(4, 0xff808080u);
    out.Png("gfx/a.png", dot);
    out.Png("gfx/b.png", dot, "gfx/a.png");
    out.BuiltinBytes("launcher", "../../shared/fonts/vera.ttf", {1, 2, 3}, assetgen::Kind::Ttf);
    const auto file = dir.Path() / "manifest.txt";
    out.WriteManifest(file);
    {
        std::ofstream more(file, std::ios::app);
        // Appends two lines that the reader must skip, so only the three entries written above
        // come back.
        more << "nonsense line\npng\t\tgfx/c.png\tx\t1\t\n";
    }
    const auto entries = assetgen::ReadManifestFile(file);
    // The entries come back in the order they were written: a.png, then b.png, then the builtin
    // font.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].Path, "gfx/b.png");
    EXPECT_EQ(entries[1].SameAs, "gfx/a.png");
    EXPECT_EQ(entries[0].Width, 2);
    EXPECT_EQ(entries[2].Program, "launcher");
    // EntryFile locates a builtin entry on disk from its program and path, and the bytes found
    // there must be the three given to BuiltinBytes.
    EXPECT_EQ(gentest::ReadFile(assetgen::EntryFile(entries[2], dir.Path() / "dist", dir.Path() / "builtin")),
              (std::vector<std::uint8_t>{1, 2, 3}));
    // A builtin is stored under builtin/<program>/ with BuiltinDiskName applied to its path.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "builtin/launcher/dotdot/dotdot/shared/fonts/vera.ttf"));
    // A manifest file that does not exist reads as an empty list instead of throwing.
    EXPECT_TRUE(assetgen::ReadManifestFile(dir.Path() / "missing.txt").empty());
}

TEST(AssetWriter, SceneRecordsHaveTheFileLayout) {
    assetgen::SceneRecord r;
    r.Detail = 2;
    r.Name = "grnd2.png";
    r.Blend = 3;
    r.X = 250;
    r.Y = 717;
    const auto bytes = assetgen::EncodeScene({r, r});
    // Each record takes 41 fixed bytes plus its name plus 2 more; two records named "grnd2.png" (9
    // characters) give 2*(41+9+2) = 104 bytes.
    EXPECT_EQ(bytes.size(), 2 * (41 + r.Name.size() + 2));
    auto parsed = gentest::ParseScene(bytes);
    ASSERT_TRUE(parsed.has_value());
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ((*parsed)[1].Name, "grnd2.png");
    EXPECT_EQ((*parsed)[1].Detail, 2);
    EXPECT_EQ((*parsed)[1].Y, 717.0f);
    // A record cut short is not a record.
    auto cut = bytes;
    cut.pop_back();
    EXPECT_FALSE(gentest::ParseScene(cut).has_value());
}

}  // namespace
