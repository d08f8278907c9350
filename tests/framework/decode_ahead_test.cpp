// Decoding ahead: the loaders give exactly what they give without it (pixels, frames, sounds,
// a missing file's null, a missing sequence's run-time error), a file listed twice serves two
// loads, and workers never outlive the object, however little of the list was taken.
#include "framework/media/decode_ahead.h"
#include "framework/media/image_loaders.h"
#include "framework/media/sound_loaders.h"
#include "framework/media/spriteimage.h"
#include "framework/runtime_error.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/work_ahead.h"
#include "tests/support/game_data.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using platform::Argb;
using Kind = DecodeAheadFile::Kind;

// Each test runs in a fresh temporary directory made current, so the relative names passed to the
// loaders resolve to the files written here.
class DecodeAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The back-end is chosen before any image is made, so every load in the test uses the
        // headless one.
        platform::SelectBackend(platform::Backend::Headless);
        previous = std::filesystem::current_path();
        std::filesystem::create_directory(dir.Path() / "gfx");
        // The current directory is process-wide. TearDown puts the old one back so later tests do
        // not run inside a deleted directory.
        std::filesystem::current_path(dir.Path());
        // These are three 3x2 frames named by SequenceFrameName. Frame n is opaque and flat, with
        // red n, green 7 and blue 9.
        for (int n = 0; n < 3; ++n)
            testsupport::WritePng(SequenceFrameName("gfx/seq", n, ".png"),
                                  testsupport::PixmapOf(3, 2, [n](int, int) { return Argb(255, n, 7, 9); }));
        // The pixels of this 5x4 picture vary with both x and y, so swapped rows or columns would
        // show.
        testsupport::WritePng("gfx/one.png",
                              testsupport::PixmapOf(5, 4, [](int x, int y) { return Argb(255, x * 40, y * 50, 3); }));
        // The sound is copied from the distribution folder under a new name.
        std::filesystem::copy_file(testsupport::DistFolder() / "sfx/click.wav", "beep.wav");
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    testsupport::TempDir dir;
    std::filesystem::path previous;
};

TEST_F(DecodeAheadTest, LoadsGiveWhatTheyGiveWithoutIt) {
    // The reference results are taken before any decoding ahead starts, so they come from the
    // plain loaders.
    const auto plainImage = LoadResourceImage("gfx/one.png", 0);
    const auto plainFrames = LoadFrameSequence("gfx/seq.png", true);
    const auto plainSample = LoadResourceAudioSample("beep.wav");
    ASSERT_TRUE(plainImage && plainSample);

    // The list holds one file twice, a missing picture and a missing sequence. ahead lives until
    // the end of the test, which covers every load below.
    const ResourceDecodeAhead ahead({{Kind::Sequence, "gfx/seq.png"},
                                     {Kind::Picture, "gfx/one.png"},
                                     {Kind::Picture, "gfx/one.png"},
                                     {Kind::Audio, "beep.wav"},
                                     {Kind::Picture, "gfx/gone.png"},
                                     {Kind::Sequence, "gfx/none.png"}},
                                    3);
    // The first load of one.png is served from the list and must match the plain load pixel for
    // pixel.
    EXPECT_EQ(platform::ImagePixels(LoadResourceImage("gfx/one.png", 0), 0)->Pixels,
              platform::ImagePixels(plainImage, 0)->Pixels);
    EXPECT_TRUE(LoadResourcePixmap("gfx/one.png")) << "listed twice: a second load is served too";
    EXPECT_TRUE(LoadResourcePixmap("gfx/one.png")) << "then the file is read as usual";
    // The sequence listed ahead must give the same frame count and the same pixels as the plain
    // load.
    const auto frames = LoadFrameSequence("gfx/seq.png", true);
    ASSERT_EQ(frames.size(), plainFrames.size());
    EXPECT_EQ(frames[2].Pixels, plainFrames[2].Pixels);
    const auto sample = LoadResourceAudioSample("beep.wav");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->Length(), plainSample->Length());
    // A missing file listed ahead still gives the loader's null.
    EXPECT_FALSE(LoadResourceImage("gfx/gone.png", 0));
    try {
        // The expected text is the loader's own message for this sequence, unchanged by decoding
        // ahead.
        LoadFrameSequence("gfx/none.png", true);
        ADD_FAILURE() << "no error for a sequence without frames";
    } catch (const mTRuntimeError& error) {
        EXPECT_EQ(std::string(error.what()), "gfx/nonexxxx.png could not be opened!");
    }
}

TEST(WorkAhead, WaitsOnlyForTheJobAskedForAndStopsWithWorkLeft) {
    std::atomic<int> ran = 0;
    std::vector<int> results(200, 0);
    {
        std::vector<std::function<void()>> jobs;
        for (int i = 0; i < 200; ++i)
            jobs.emplace_back([&, i] {
                results[std::size_t(i)] = i * i;
                ++ran;
            });
        platform::WorkAhead work(std::move(jobs), 4);
        // Wait blocks only until the given job has finished, so its result can be read right
        // after, whatever the other jobs are doing.
        work.Wait(7);
        EXPECT_EQ(results[7], 49);
        work.Wait(199);
        EXPECT_EQ(results[199], 199 * 199);
        work.Wait(500);  // beyond the list: nothing to wait for
    }
    // At least jobs 7 and 199 ran. Any of the rest may have been skipped when work went out of
    // scope.
    EXPECT_GE(ran.load(), 2);
    EXPECT_LE(ran.load(), 200);

    // Dropped after one result: the rest is skipped and nothing runs after the object is gone.
    std::atomic<int> later = 0;
    {
        std::vector<std::function<void()>> jobs;
        for (int i = 0; i < 1000; ++i) jobs.emplace_back([&] { ++later; });
        platform::WorkAhead work(std::move(jobs), 2);
        // Only job 0 is waited for, so leaving the block destroys work with up to 999 jobs not yet
        // taken.
        work.Wait(0);
    }
    // This is read after the destructor returned, so the counter must already be final.
    const int atEnd = later.load();
    EXPECT_GE(atEnd, 1);
    EXPECT_EQ(later.load(), atEnd);
}

TEST(WorkAhead, CancelStopsTakingJobsWithoutWaitingForTheOneUnderWay) {
    // release keeps job 0 spinning, so the test decides when the single worker becomes free.
    // started shows that job 0 has been taken.
    std::atomic<bool> release = false, started = false;
    std::atomic<int> ran = 0;
    std::vector<std::function<void()>> jobs;
    jobs.emplace_back([&] {
        started = true;
        while (!release) std::this_thread::yield();
        ++ran;
    });
    for (int i = 0; i < 50; ++i) jobs.emplace_back([&] { ++ran; });
    platform::WorkAhead work(std::move(jobs), 1);
    while (!started) std::this_thread::yield();
    EXPECT_FALSE(work.Done(0));
    work.Cancel();  // returns although job 0 is still under way
    // Idle stays false while job 0 is still running after Cancel.
    EXPECT_FALSE(work.Idle());
    release = true;
    while (!work.Idle()) std::this_thread::yield();
    EXPECT_TRUE(work.Done(0));
    EXPECT_EQ(ran.load(), 1) << "no job taken after the cancel";
    EXPECT_FALSE(work.Done(9));
    work.Wait(9);  // run here, on the waiting thread
    EXPECT_TRUE(work.Done(9));
    // Only jobs 0 and 9 have run, and jobs 1 to 8 stay untaken.
    EXPECT_EQ(ran.load(), 2);
    // An index past the end of the list counts as done.
    EXPECT_TRUE(work.Done(500));
}

// Sprite images made ahead are the loaders' own, file for file: pixels of every frame and of the
// flash copies, handles, frame counts and side-file defaults; each load gets its own sprite image
// over the made images, for as many loads as come; a failing file gives each load the loader's
// error; loads with other arguments, another flash-copy setting or files no longer listed read
// the file as usual.
TEST_F(DecodeAheadTest, SpriteImagesMadeAheadAreWhatTheLoadersMake) {
    {
        // The side file next to the sequence sets alpha, blend, red and x scale. Plain and made
        // images must pick up the same values.
        std::ofstream side("gfx/seq.ini");
        side << "alpha=0.5\nblend=light\nred=20\nscalex=2\n";
    }
    platform::SetMaskColor(0, 7, 9);  // frame 0 of the sequence is 0, 7, 9: masked away
    using FileKind = SpriteImageFile::Kind;
    // A load with a different first number misses the made image, as checked further down, so
    // lookups match on these numbers as well as on the name.
    const SpriteImageFile seq{FileKind::Sequence, "gfx/seq.png", 1, 3, 1};
    const SpriteImageFile one{FileKind::Single, "gfx/one.png", 1, 3, 0};
    const SpriteImageFile none{FileKind::Sequence, "gfx/none.png", 1, 3, 1};
    // The plain loads come before MakeSpriteImagesAhead, so they are read from the files.
    const auto plainSeq = LoadSpriteImageFile(seq);
    const auto plainOne = LoadSpriteImageFile(one);

    MakeSpriteImagesAhead({seq, one, none}, 2);
    // The upper-case spelling still finds the made sequence, so the lookup ignores case in the
    // name.
    const auto madeSeq = LoadSpriteImageSequence("GFX/Seq.png", 1, 3, 1);
    const auto madeOne = LoadSpriteImage("gfx/one.png", 1, 3, 0);
    // Each pair sets a plain sprite image beside the made one. Fields are compared first, then the
    // image and the flash mask frame by frame.
    for (const auto& [plain, made] : {std::pair{plainSeq, madeSeq}, std::pair{plainOne, madeOne}}) {
        ASSERT_TRUE(made && made->ImagePointer && made->MaskPointer);
        EXPECT_NE(made->ImagePointer, plain->ImagePointer) << "made ahead, not loaded now";
        EXPECT_EQ(made->TotalFrames, plain->TotalFrames);
        EXPECT_EQ(made->LastFrame, plain->LastFrame);
        EXPECT_EQ(made->Alpha, plain->Alpha);
        EXPECT_EQ(made->Blend, plain->Blend);
        EXPECT_EQ(made->Red, plain->Red);
        EXPECT_EQ(made->ScaleX, plain->ScaleX);
        for (const auto& [a, b] :
             {std::pair{plain->ImagePointer, made->ImagePointer}, std::pair{plain->MaskPointer, made->MaskPointer}}) {
            ASSERT_EQ(platform::ImageFrames(b), platform::ImageFrames(a));
            EXPECT_EQ(platform::ImageFlagsOf(b), platform::ImageFlagsOf(a));
            EXPECT_EQ(platform::ImageHandleX(b), platform::ImageHandleX(a));
            EXPECT_EQ(platform::ImageHandleY(b), platform::ImageHandleY(a));
            for (int f = 0; f < platform::ImageFrames(a); ++f)
                EXPECT_EQ(platform::ImagePixels(b, f)->Pixels, platform::ImagePixels(a, f)->Pixels) << "frame " << f;
        }
    }
    EXPECT_EQ(madeSeq->Alpha, 0.5f) << "the side file was read";
    // Frame 0 has colour (0, 7, 9), equal to the mask colour set above, so its pixels get alpha 0.
    EXPECT_EQ(platform::AlphaOf(platform::ImagePixels(madeSeq->ImagePointer, 0)->Pixels[0]), 0) << "masked";
    EXPECT_EQ(platform::ImagePixels(madeSeq->MaskPointer, 1)->Pixels[0], 0xFFFFFFFFu) << "the flash copy is white";

    const auto again = LoadSpriteImageFile(seq);
    EXPECT_NE(again, madeSeq) << "a sprite image of its own";
    EXPECT_EQ(again->ImagePointer, madeSeq->ImagePointer) << "over the made images";
    // A failing file gives the error on every load, not only the first.
    for (int load = 0; load < 2; ++load) {
        try {
            LoadSpriteImageFile(none);
            ADD_FAILURE() << "no error for a sequence without frames";
        } catch (const mTRuntimeError& error) {
            EXPECT_EQ(std::string(error.what()), "gfx/nonexxxx.png could not be opened!");
        }
    }
    // With first number 0 instead of 1 this load is not listed, so a new image is read.
    EXPECT_NE(LoadSpriteImageSequence("gfx/seq.png", 0, 3, 1)->ImagePointer, madeSeq->ImagePointer);
    // SpriteMaskEnabled is global and is put back right after this load.
    SpriteMaskEnabled = 0;
    const auto withoutFlash = LoadSpriteImageFile(seq);
    SpriteMaskEnabled = 1;
    EXPECT_FALSE(withoutFlash->MaskPointer);
    EXPECT_NE(withoutFlash->ImagePointer, madeSeq->ImagePointer);

    // A new list keeps what it still names and lets go of the rest.
    MakeSpriteImagesAhead({one}, 2);
    // one.png is still named in the new list, so its made image is kept.
    EXPECT_EQ(LoadSpriteImageFile(one)->ImagePointer, madeOne->ImagePointer);
    EXPECT_NE(LoadSpriteImageFile(seq)->ImagePointer, madeSeq->ImagePointer);
    // Only one.png is left in the list.
    ASSERT_EQ(SpriteImagesAheadList().size(), 1u);
    DropSpriteImagesAhead();
    // After the drop, one.png too is read anew.
    EXPECT_NE(LoadSpriteImageFile(one)->ImagePointer, madeOne->ImagePointer);
    // The mask colour is global and is reset here for later tests.
    platform::SetMaskColor(0, 0, 0);
}

}  // namespace
