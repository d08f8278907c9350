// Decoding ahead: the loaders give exactly what they give without it (pixels, frames, sounds,
// a missing file's null, a missing sequence's run-time error), a file listed twice serves two
// loads, and workers never outlive the object, however little of the list was taken.
#include "framework/media/decode_ahead.h"
#include "framework/media/image_loaders.h"
#include "framework/media/sound_loaders.h"
#include "framework/runtime_error.h"
#include "platform/backend.h"
#include "platform/work_ahead.h"
#include "tests/support/game_data.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace {

using platform::Argb;
using Kind = DecodeAheadFile::Kind;

class DecodeAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        previous = std::filesystem::current_path();
        std::filesystem::create_directory(dir.Path() / "gfx");
        std::filesystem::current_path(dir.Path());
        for (int n = 0; n < 3; ++n)
            testsupport::WritePng(SequenceFrameName("gfx/seq", n, ".png"),
                                  testsupport::PixmapOf(3, 2, [n](int, int) { return Argb(255, n, 7, 9); }));
        testsupport::WritePng("gfx/one.png", testsupport::PixmapOf(5, 4, [](int x, int y) {
                                  return Argb(255, x * 40, y * 50, 3);
                              }));
        std::filesystem::copy_file(testsupport::DistFolder() / "sfx/click.wav", "beep.wav");
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    testsupport::TempDir dir;
    std::filesystem::path previous;
};

TEST_F(DecodeAheadTest, LoadsGiveWhatTheyGiveWithoutIt) {
    const auto plainImage = LoadResourceImage("gfx/one.png", 0);
    const auto plainFrames = LoadFrameSequence("gfx/seq.png", true);
    const auto plainSample = LoadResourceAudioSample("beep.wav");
    ASSERT_TRUE(plainImage && plainSample);

    const ResourceDecodeAhead ahead({{Kind::Sequence, "gfx/seq.png"},
                                     {Kind::Picture, "gfx/one.png"},
                                     {Kind::Picture, "gfx/one.png"},
                                     {Kind::Audio, "beep.wav"},
                                     {Kind::Picture, "gfx/gone.png"},
                                     {Kind::Sequence, "gfx/none.png"}},
                                    3);
    EXPECT_EQ(platform::ImagePixels(LoadResourceImage("gfx/one.png", 0), 0)->Pixels,
              platform::ImagePixels(plainImage, 0)->Pixels);
    EXPECT_TRUE(LoadResourcePixmap("gfx/one.png")) << "listed twice: a second load is served too";
    EXPECT_TRUE(LoadResourcePixmap("gfx/one.png")) << "then the file is read as usual";
    const auto frames = LoadFrameSequence("gfx/seq.png", true);
    ASSERT_EQ(frames.size(), plainFrames.size());
    EXPECT_EQ(frames[2].Pixels, plainFrames[2].Pixels);
    const auto sample = LoadResourceAudioSample("beep.wav");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->Length(), plainSample->Length());
    EXPECT_FALSE(LoadResourceImage("gfx/gone.png", 0));
    try {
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
        for (int i = 0; i < 200; ++i) jobs.emplace_back([&, i] {
            results[std::size_t(i)] = i * i;
            ++ran;
        });
        platform::WorkAhead work(std::move(jobs), 4);
        work.Wait(7);
        EXPECT_EQ(results[7], 49);
        work.Wait(199);
        EXPECT_EQ(results[199], 199 * 199);
        work.Wait(500);  // beyond the list: nothing to wait for
    }
    EXPECT_GE(ran.load(), 2);
    EXPECT_LE(ran.load(), 200);

    // Dropped after one result: the rest is skipped and nothing runs after the object is gone.
    std::atomic<int> later = 0;
    {
        std::vector<std::function<void()>> jobs;
        for (int i = 0; i < 1000; ++i) jobs.emplace_back([&] { ++later; });
        platform::WorkAhead work(std::move(jobs), 2);
        work.Wait(0);
    }
    const int atEnd = later.load();
    EXPECT_GE(atEnd, 1);
    EXPECT_EQ(later.load(), atEnd);
}

}  // namespace
