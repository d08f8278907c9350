// Sprite-image loaders: single files, strips with side-file sizes, numbered sequences (a gap ends
// the sequence), white flash copies, centred handles, lower-cased paths, and the run-time error
// with its exact text when an image cannot be opened.
#include "framework/media/image_loaders.h"
#include "framework/files/container.h"
#include "framework/media/spriteimage.h"
#include "framework/scene/engine.h"
#include "platform/backend.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using platform::Argb;

// The fixture selects the headless back-end, turns on flash copies and moves the working directory
// into a temporary folder with a gfx subfolder. TearDown restores both, because the working
// directory is process-wide and later tests would otherwise run inside this folder.
class SpriteLoaderTest : public ::testing::Test {
protected:
    // The loaders lower-case their paths, as the game's relative resource paths are: the tests
    // work in their folder with relative paths too.
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        SpriteMaskEnabled = 1;
        // This must be saved before the directory changes, or TearDown would restore the temporary
        // folder.
        previous = std::filesystem::current_path();
        std::filesystem::create_directory(dir.Path() / "gfx");
        std::filesystem::current_path(dir.Path());
    }
    void TearDown() override {
        SpriteMaskEnabled = 1;
        std::filesystem::current_path(previous);
    }

    // Expects the call to raise the run-time error with exactly this text.
    template <class Call>
    void ExpectRuntimeError(Call call, const std::string& text) {
        // Exceptions of other types are not caught and fail the test through gtest; a call that
        // returns normally is recorded as a failure.
        try {
            call();
            ADD_FAILURE() << "no run-time error; expected: " << text;
        } catch (const mTRuntimeError& error) {
            EXPECT_EQ(std::string(error.what()), text);
        }
    }

    testsupport::TempDir dir;
    std::filesystem::path previous;
};

// Alpha is 0 on columns 0 and 3 and 200 elsewhere; the colour channels come from the position, so
// pixels differ across the image.
std::uint32_t Cell(int x, int y) { return Argb(x % 3 == 0 ? 0 : 200, x * 10, y * 10, 77); }

TEST_F(SpriteLoaderTest, ASingleImageWithSideFileCentredHandleAndWhiteFlashCopy) {
    testsupport::WritePng("gfx/ship.png", testsupport::PixmapOf(6, 4, Cell));
    testsupport::WriteText("gfx/ship.ini", "alpha=0.5\r\nblend=lightblend\r\n");
    // As these calls show, the second argument asks for the white flash copy and the fourth for a
    // centred handle.
    const mTSpriteImagePtr sprite = LoadSpriteImage("gfx/ship.png", 1, 0, 1);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetWidth(), 6);
    EXPECT_EQ(sprite->GetHeight(), 4);
    EXPECT_EQ(sprite->TotalFrames, 0);  // the single-image loader leaves the counts alone
    EXPECT_EQ(sprite->Alpha, 0.5f);
    // The side file's blend name "lightblend" is stored as the number 4.
    EXPECT_EQ(sprite->Blend, 4);
    // A centred handle is half the size: 6 / 2 = 3 and 4 / 2 = 2. The flash copy gets the same
    // handle.
    EXPECT_EQ(platform::ImageHandleX(sprite->ImagePointer), 3);
    EXPECT_EQ(platform::ImageHandleY(sprite->ImagePointer), 2);
    ASSERT_TRUE(sprite->MaskPointer);
    EXPECT_EQ(platform::ImageHandleX(sprite->MaskPointer), 3);
    const platform::Pixmap* image = platform::ImagePixels(sprite->ImagePointer, 0);
    const platform::Pixmap* mask = platform::ImagePixels(sprite->MaskPointer, 0);
    ASSERT_TRUE(image && mask);
    for (std::size_t i = 0; i < image->Pixels.size(); ++i) {
        EXPECT_EQ(image->Pixels[i], testsupport::PixmapOf(6, 4, Cell).Pixels[i]);
        EXPECT_EQ(mask->Pixels[i], image->Pixels[i] | 0x00FFFFFFu);  // white, alpha kept
    }

    const mTSpriteImagePtr plain = LoadSpriteImage("gfx/ship.png", 0, 0, 0);
    EXPECT_FALSE(plain->MaskPointer);
    EXPECT_EQ(platform::ImageHandleX(plain->ImagePointer), 0);
    // The global switch overrides a per-call request for the flash copy.
    SpriteMaskEnabled = 0;
    EXPECT_FALSE(LoadSpriteImage("gfx/ship.png", 1, 0, 0)->MaskPointer);
}

TEST_F(SpriteLoaderTest, PathsAreLowerCasedAndAMissingImageRaisesTheError) {
    testsupport::WritePng("gfx/rock.png", testsupport::PixmapOf(2, 2, Cell));
    // "GFX/Rock.PNG" opens gfx/rock.png. The error texts below also show the lower-cased path, and
    // a file that is not a picture gets the same text as a missing one.
    EXPECT_TRUE(LoadSpriteImage("GFX/Rock.PNG", 0, 0, 0));
    ExpectRuntimeError([&] { LoadSpriteImage("gfx/Gone.png", 1, 0, 0); }, "gfx/gone.png could not be opened!");
    testsupport::WriteText("gfx/bad.png", "not a picture");
    ExpectRuntimeError([&] { LoadSpriteImage("gfx/bad.png", 0, 0, 0); }, "gfx/bad.png could not be opened!");
}

TEST_F(SpriteLoaderTest, StripsTakeTheirSizesFromTheSideFile) {
    // 4 x 3 cells of 2 x 2 in an 8 x 6 strip; each cell's first pixel tells its number.
    const auto strip = testsupport::PixmapOf(8, 6, [](int x, int y) { return Argb(255, (y / 2) * 4 + x / 2, 0, 0); });
    testsupport::WritePng("gfx/boom.png", strip);
    // W, H and Count are passed to the loader; WantFrames and WantWidth are what the side file
    // should turn them into.
    struct Case {
        const char* Side;  // null: no side file
        int W, H, Count, WantFrames, WantWidth;
    };
    // In order: with no side file the call's 2 x 2 and 8 stand, and count=0 is ignored. count=12
    // takes all 12 cells. width=4 and height=2 give 2 columns by 3 rows, which fit count=6. Zero
    // sizes are ignored.
    const std::vector<Case> cases = {
        {nullptr, 2, 2, 8, 8, 2},
        {"count=0", 2, 2, 8, 8, 2},
        {"count=12", 2, 2, 8, 12, 2},
        {"width=4\nheight=2\ncount=6", 1, 1, 1, 6, 4},
        {"width=0\nheight=0", 2, 2, 3, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Side ? c.Side : "no side file");
        // Removed before every case so that one case's side file does not apply to the next.
        std::filesystem::remove("gfx/boom.ini");
        if (c.Side) testsupport::WriteText("gfx/boom.ini", c.Side);
        const mTSpriteImagePtr sprite = LoadSpriteImageStrip("gfx/boom.png", c.W, c.H, 0, c.Count, 1, 0, 0);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->TotalFrames, c.WantFrames);
        EXPECT_EQ(sprite->LastFrame, c.WantFrames - 1);
        EXPECT_EQ(platform::ImageFrames(sprite->ImagePointer), c.WantFrames);
        EXPECT_EQ(platform::ImageWidth(sprite->ImagePointer), c.WantWidth);
        EXPECT_EQ(platform::ImageFrames(sprite->MaskPointer), c.WantFrames);
        const platform::Pixmap* last = platform::ImagePixels(sprite->MaskPointer, c.WantFrames - 1);
        ASSERT_TRUE(last);
        // The strip's pixels have alpha 255, so the white flash copy is all ones.
        EXPECT_EQ(last->Pixels[0], 0xFFFFFFFFu);
    }
    // Cell 5 of 2 x 2 cells is at (2, 2).
    std::filesystem::remove("gfx/boom.ini");
    const mTSpriteImagePtr from5 = LoadSpriteImageStrip("gfx/boom.png", 2, 2, 5, 2, 0, 0, 0);
    EXPECT_EQ(platform::ImagePixels(from5->ImagePointer, 0)->Pixels[0], Argb(255, 5, 0, 0));
    // Cells that do not fit are a failed load.
    ExpectRuntimeError([&] { LoadSpriteImageStrip("gfx/boom.png", 2, 2, 0, 13, 0, 0, 0); },
                       "gfx/boom.png could not be opened!");
}

// Writes frames 0 to count - 1 under SequenceFrameName, leaving out index skip (-1 leaves out
// none). Each frame's red channel holds its index.
void WriteSequence(const testsupport::TempDir& dir, const std::string& base, int count, int skip = -1) {
    for (int n = 0; n < count; ++n)
        if (n != skip)
            testsupport::WritePng(SequenceFrameName("gfx/" + base, n, ".png"),
                                  testsupport::PixmapOf(3, 2, [n](int, int) { return Argb(255, n, 0, 0); }));
}

TEST_F(SpriteLoaderTest, SequencesCountFromZeroUntilTheFirstGap) {
    WriteSequence(dir, "x", 12);
    const mTSpriteImagePtr all = LoadSpriteImageSequence("gfx/x.png", 1, 0, 1);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->TotalFrames, 12);
    EXPECT_EQ(all->LastFrame, 11);
    EXPECT_EQ(platform::ImageFrames(all->ImagePointer), 12);
    // Pixels[5] is the last pixel of a 3 x 2 frame, so the whole of each frame carries its own
    // index.
    for (int n = 0; n < 12; ++n) EXPECT_EQ(platform::ImagePixels(all->ImagePointer, n)->Pixels[5], Argb(255, n, 0, 0));
    EXPECT_EQ(platform::ImagePixels(all->MaskPointer, 11)->Pixels[0], 0xFFFFFFFFu);
    // A centred handle for width 3 is 1.5, so it is not rounded.
    EXPECT_EQ(platform::ImageHandleX(all->ImagePointer), 1.5f);

    WriteSequence(dir, "y", 12, 5);
    const mTSpriteImagePtr gap = LoadSpriteImageSequence("gfx/y.png", 0, 0, 0);
    // With frame 5 missing, frames 0 to 4 load and the rest are never read.
    EXPECT_EQ(gap->TotalFrames, 5);
    EXPECT_EQ(platform::ImageFrames(gap->ImagePointer), 5);

    WriteSequence(dir, "z", 3, 0);
    // Without frame 0 the error names the base path with "xxxx" where the digits go.
    ExpectRuntimeError([&] { LoadSpriteImageSequence("gfx/z.png", 0, 0, 0); }, "gfx/zxxxx.png could not be opened!");
    ExpectRuntimeError([&] { LoadAnimImageSequence("gfx/z.png", 0, 0); }, "gfx/zxxxx.png could not be opened!");

    // The animation loader lower-cases too, so "gfx/X.PNG" finds the x frames.
    const platform::ImagePtr plain = LoadAnimImageSequence("gfx/X.PNG", 0, 1);
    EXPECT_EQ(platform::ImageFrames(plain), 12);
}

TEST_F(SpriteLoaderTest, FramesOfOtherSizesTakeFrameZerosSize) {
    testsupport::WritePng("gfx/s0000.png", testsupport::PixmapOf(3, 3, [](int, int) { return 0xFF0000FFu; }));
    testsupport::WritePng("gfx/s0001.png", testsupport::PixmapOf(5, 1, [](int, int) { return 0xFF00FF00u; }));
    // Frame 1 (5 x 1) is fitted into frame 0's 3 x 3. Index 2 keeps row 0's third green pixel, and
    // index 3, the start of row 1, has no source pixel, so it is 0.
    const mTSpriteImagePtr s = LoadSpriteImageSequence("gfx/s.png", 0, 0, 0);
    const platform::Pixmap* f1 = platform::ImagePixels(s->ImagePointer, 1);
    ASSERT_TRUE(f1);
    EXPECT_EQ(f1->Width, 3);
    EXPECT_EQ(f1->Pixels[2], 0xFF00FF00u);  // clipped
    EXPECT_EQ(f1->Pixels[3], 0u);           // padded
}

TEST_F(SpriteLoaderTest, FoldersLoadTheirImagesOnceNamedByFileName) {
    // Folder loading registers into the current engine, so the test installs a fresh one and puts
    // the previous one back at the end.
    const auto previous = CurrentEngine;
    auto engine = New<mTEngine>();
    engine->Set();
    std::filesystem::create_directories("gfx/deep");
    testsupport::WritePng("gfx/a.png", testsupport::PixmapOf(4, 2, Cell));
    testsupport::WritePng("gfx/deep/b.png", testsupport::PixmapOf(2, 2, Cell));
    testsupport::WriteText("gfx/b.txt", "not an image");
    testsupport::WriteText("gfx/a.ini", "alpha=0.5");
    EXPECT_EQ(LoadSpriteImagesFromDir("gfx"), 0);
    // Counts a.png and deep/b.png; b.txt is not an image. The images are named by file name,
    // without their folders.
    EXPECT_EQ(engine->SpriteImagelist.Count(), 2);
    const auto a = mTSpriteImage::Property("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Alpha, 0.5f);
    EXPECT_EQ(platform::ImageHandleX(a->ImagePointer), 2);  // centred
    EXPECT_FALSE(a->MaskPointer);
    EXPECT_TRUE(mTSpriteImage::Property("b.png"));
    LoadSpriteImagesFromDir("gfx");
    // A second load of the same folder adds nothing; names already present are kept.
    EXPECT_EQ(engine->SpriteImagelist.Count(), 2);

    // Capitals on disk: names are lower case and the files still open.
    std::filesystem::create_directories("Art/Deep");
    testsupport::WritePng("Art/Deep/Big.PNG", testsupport::PixmapOf(2, 2, Cell));
    LoadSpriteImagesFromDir("Art");
    EXPECT_TRUE(mTSpriteImage::Property("big.png"));
    EXPECT_EQ(engine->SpriteImagelist.Count(), 3);
    CurrentEngine = previous;
}

TEST_F(SpriteLoaderTest, PackedAndScrambledResourcesLoadLikePlainOnes) {
    const auto pixels = testsupport::PixmapOf(8, 2, Cell);
    testsupport::WritePng("gfx/packed.png", pixels);
    // After packing, the loaders decode with ResourcePassword.
    ASSERT_EQ(PackFileInPlace("gfx/packed.png", "e", ResourcePassword), 0);
    ASSERT_EQ(IsPackedFile("gfx/packed.png"), 1);
    const platform::ImagePtr image = LoadResourceImage("gfx/packed.png", 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(platform::ImagePixels(image, 0)->Pixels, pixels.Pixels);
    // Whether packed or plain, a 2 x 2 cell strip from cell 1 with count 3 gives 3 frames.
    EXPECT_EQ(platform::ImageFrames(LoadResourceAnimImage("gfx/packed.png", 2, 2, 1, 3, 0)), 3);
    EXPECT_EQ(LoadResourcePixmap("gfx/packed.png")->Pixels, pixels.Pixels);
    EXPECT_TRUE(LoadSpriteImage("gfx/packed.png", 1, 0, 0)->MaskPointer);
    // With the wrong key the bytes are no picture: the loaders give null.
    const std::string key = ResourcePassword;
    // A wrong password or a missing file makes these resource loaders return null; LoadSpriteImage
    // raises the run-time error instead.
    ResourcePassword = key + "x";
    EXPECT_FALSE(LoadResourceImage("gfx/packed.png", 0));
    ResourcePassword = key;
    EXPECT_FALSE(LoadResourceImage("gfx/nothing.png", 0));
    EXPECT_FALSE(LoadResourcePixmap("gfx/nothing.png"));
}

TEST(SequenceNames, FourDigitsAndOneLeadingZeroFromAThousandOn) {
    EXPECT_EQ(SequenceFrameName("walk", 0, ".png"), "walk0000.png");
    EXPECT_EQ(SequenceFrameName("walk", 9, ".png"), "walk0009.png");
    EXPECT_EQ(SequenceFrameName("walk", 42, ".png"), "walk0042.png");
    EXPECT_EQ(SequenceFrameName("walk", 999, ".png"), "walk0999.png");
    // From 1000 on the number is written in full after one leading zero: "01000", not "1000".
    EXPECT_EQ(SequenceFrameName("walk", 1000, ".png"), "walk01000.png");
}

TEST(RuntimeErrors, MainWritesTheTextAndEndsWith255) {
    testing::internal::CaptureStderr();
    // The wrapper catches mTRuntimeError, writes its text and a newline to stderr and returns 255;
    // otherwise it passes on the callable's own result.
    const int code = RunCatchingRuntimeErrors([]() -> int { throw mTRuntimeError("gfx/a.png could not be opened!"); });
    EXPECT_EQ(code, 255);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "gfx/a.png could not be opened!\n");
    EXPECT_EQ(RunCatchingRuntimeErrors([] { return 3; }), 3);
}

}  // namespace
