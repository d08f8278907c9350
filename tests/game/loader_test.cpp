// The resource loader over the generated data: everything in order with the bar's frames, the
// short names of the recorded sequences, the bar's widths, and missing files (a sprite image ends
// the program with its path; a sound, music or plain picture stays null and the load goes on).
#include "game/startup/loader.h"
#include "framework/files/container.h"
#include "framework/media/image_loaders.h"
#include "framework/runtime_error.h"
#include "framework/scene/particles.h"
#include "game/world/resources.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "tests/support/framework_state.h"
#include "tests/support/game_data.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from a reset framework on the headless backend, so LoaderCounter, the flip
// count, the window state and the resource globals carry nothing over from an earlier test.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SelectBackend(platform::Backend::Headless);
        testsupport::ResetFrameworkState();
        ResourcePassword = DefaultResourcePassword();
        SpriteMaskEnabled = 1;
        // Two sequencers are put in place before the load, because the loader fills their Sound
        // cue lists that the tests read back by index.
        MusicSequencers = {New<mTAudioSequencer>(), New<mTAudioSequencer>()};
        LoadBuiltinSounds();
    }
    // The bar test opens a window of its own, and a load can leave one behind, so every test
    // closes graphics to keep the next one starting closed.
    void TearDown() override { platform::CloseGraphics(); }

    // Returns the message of the mTRuntimeError that ends the load, or an empty string if the load
    // finishes; any other exception type passes through to the test.
    static std::string RuntimeErrorOfLoad() {
        try {
            LoadGameResources();
        } catch (const mTRuntimeError& error) {
            return error.what();
        }
        return "";
    }
};

// A complete data folder: 176 items plus one frame before the first and one after the last give
// the 178 flips expected below.
TEST_F(LoaderTest, LoadsEveryItemInOrderWithAFrameBeforeAfterEachAndAtTheEnd) {
    testsupport::GameDataFolder data;
    LoadGameResources();

    EXPECT_EQ(LoaderCounter, 176);
    EXPECT_EQ(platform::headless::FlipCount(), 178);
    EXPECT_FALSE(platform::GraphicsOpen()) << "the loader window closes";
    EXPECT_FALSE(LoaderImage);

    // The title sequencer has three cues, with the merge sound reused as its second; the second
    // sequencer shares Warning1Sound as its first cue.
    ASSERT_EQ(MusicSequencers[0]->Sound.size(), 3u);
    EXPECT_TRUE(MusicSequencers[0]->Sound[0]);
    EXPECT_EQ(platform::SoundFlagsOf(MusicSequencers[0]->Sound[0]), platform::LoopSound);
    EXPECT_EQ(MusicSequencers[0]->Sound[1], MergeSound);
    ASSERT_EQ(MusicSequencers[1]->Sound.size(), 2u);
    EXPECT_EQ(MusicSequencers[1]->Sound[0], Warning1Sound);
    EXPECT_EQ(platform::SoundFlagsOf(ThrusterSound), platform::LoopSound);
    for (const auto& row : PickupSounds) {
        EXPECT_TRUE(row[0]);
        EXPECT_TRUE(row[1]);
    }
    EXPECT_EQ(PickupSounds[1][0], PeeeooopSound);
    EXPECT_EQ(PickupSounds[6][0], PwrupSound);
    EXPECT_TRUE(GrnumFontImages[14]) << "gfx/font/grnum/50.png";
    EXPECT_TRUE(TeFontImages[5]);
    // Dash digits and nuke pictures get a horizontally centred handle, while font pictures keep x
    // at 0.
    EXPECT_FLOAT_EQ(platform::ImageHandleX(DashDigitImages[3]), platform::ImageWidth(DashDigitImages[3]) / 2.0f);
    EXPECT_FLOAT_EQ(platform::ImageHandleX(DashNukeOnImage), platform::ImageWidth(DashNukeOnImage) / 2.0f);
    EXPECT_FLOAT_EQ(platform::ImageHandleX(GrFontImages[0]), 0.0f) << "font pictures keep the top-left handle";

    // Lasers turn about their left end; the rest about their centre.
    EXPECT_FLOAT_EQ(platform::ImageHandleX(GreenLaserImage->ImagePointer), 0.0f);
    EXPECT_FLOAT_EQ(platform::ImageHandleY(GreenLaserImage->ImagePointer),
                    platform::ImageHeight(GreenLaserImage->ImagePointer) / 2.0f);
    EXPECT_FLOAT_EQ(platform::ImageHandleX(BulletImage->ImagePointer), BulletImage->GetWidth() / 2.0f);
    // Flash copies exactly where the table asks for them.
    EXPECT_TRUE(ShipRightImage->MaskPointer);
    EXPECT_TRUE(PhotonImage->MaskPointer);
    EXPECT_EQ(PhotonImage->TotalFrames, 16);
    EXPECT_FALSE(StargateImage->MaskPointer);
    EXPECT_FALSE(CrusherImage->MaskPointer);
    // The two copies of the same files are separate images.
    EXPECT_NE(TransporterGlowImage, PickupGlowImage);
    EXPECT_EQ(ShieldImage->TotalFrames, 0) << "a single image";
    EXPECT_GT(PickupShieldImage->TotalFrames, 1) << "the frame sequence";

    // Particle and ring images do not come from the load; fresh objects are set here so the naming
    // call has something to name and the lookups below can be compared against them.
    ParticleImage = New<mTSpriteImage>();
    RingImage = New<mTSpriteImage>();
    NameGameSpriteImages();
    // 62 named entries, checked by identity for ten of them and by matching Name for all of them.
    ASSERT_EQ(SpriteImageNames.size(), 62u);
    const std::vector<std::pair<std::string, mTSpriteImagePtr>> names = {
        {"lp", ParticleImage},        {"blw", RingImage},       {"gla", GreenLaserImage},   {"bh", HoleImage},
        {"plr", ShipRightImage},      {"cig", PickupGlowImage}, {"crs", PickupShieldImage}, {"shl", ShieldImage},
        {"spi", SpiderSpinningImage}, {"rls", FootImage}};
    for (const auto& [name, image] : names) {
        EXPECT_EQ(GameSpriteImage(name), image) << name;
        EXPECT_EQ(image->Name, name);
    }
    for (const auto& [name, image] : SpriteImageNames) EXPECT_EQ(image->Name, name);
    // An empty short name finds nothing, so unnamed images cannot be reached by lookup.
    EXPECT_FALSE(GameSpriteImage("")) << "the images without a short name are not listed";
}

// The bar width is checked by counting white pixels in row 28, which is inside the 16-pixel bar
// drawn at y 20.
TEST_F(LoaderTest, TheBarIsAsWideAsTheItemsLoadedOfTheTotal) {
    platform::OpenGraphics(640, 480, 0, 60);
    LoaderBarImage = platform::CreateImage(320, 16);
    platform::Pixmap white;
    white.Width = 320;
    white.Height = 16;
    white.Pixels.assign(320 * 16, 0xffffffffu);
    platform::UpdateImage(LoaderBarImage, 0, white);

    // Pairs of items loaded and expected drawn width against kLoaderBarTotal: a negative count
    // draws nothing, and a count at or past the total fills all 320 pixels.
    const std::vector<std::pair<int, int>> widths = {{-1, 0},    {0, 0},     {1, 1},    {87, 159},
                                                     {174, 318}, {175, 320}, {176, 320}};
    for (const auto& [count, width] : widths) {
        // The screen is cleared to black on each pass so only this pass's bar counts as white.
        platform::SetClsColor(0, 0, 0);
        platform::Cls();
        DrawLoaderBar(10, 20, 320, 16, count, kLoaderBarTotal);
        const platform::Pixmap row = platform::GrabPixmap(0, 28, 640, 1);
        int drawn = 0;
        for (std::uint32_t pixel : row.Pixels) drawn += (pixel & 0xffffff) == 0xffffff;
        EXPECT_EQ(drawn, width) << count << " items";
        EXPECT_EQ(row.Pixels[10] & 0xffffff, width ? 0xffffffu : 0u) << "the bar starts at x";
    }
    LoaderBarImage = nullptr;
}

// Bullet is the last item, so its failure comes after 175 items have been counted.
TEST_F(LoaderTest, AMissingSpriteImageEndsTheLoadWithItsPath) {
    {
        testsupport::GameDataFolder data({"gfx/bullet.png"});
        EXPECT_EQ(RuntimeErrorOfLoad(), "gfx/bullet.png could not be opened!");
        EXPECT_EQ(LoaderCounter, 175) << "every item before it was counted";
    }
    // With one frame of a sequence missing, the message names the sequence's pattern path rather
    // than the single frame file.
    testsupport::GameDataFolder data({"gfx/pod0000.png"});
    EXPECT_EQ(RuntimeErrorOfLoad(), "gfx/podxxxx.png could not be opened!");
}

// Missing music, sounds and plain pictures leave their slots null, and all 176 items are still
// counted.
TEST_F(LoaderTest, MissingSoundsMusicAndPlainPicturesStayEmptyAndTheLoadGoesOn) {
    testsupport::GameDataFolder data(
        {"Music/title.ogg", "sfx/mine.wav", "sfx/v5.wav", "gfx/db/pod.png", "gfx/font/lc/3.png", "gfx/radarglow.png"});
    LoadGameResources();
    EXPECT_EQ(LoaderCounter, 176);
    // A missing cue keeps its index as a null entry, so the later cues do not shift down.
    ASSERT_EQ(MusicSequencers[0]->Sound.size(), 3u) << "the cues keep their numbers";
    EXPECT_FALSE(MusicSequencers[0]->Sound[0]);
    EXPECT_FALSE(MineSound);
    // Only the missing file's slot is empty; the neighbouring PickupSounds row still loads.
    EXPECT_FALSE(PickupSounds[4][1]);
    EXPECT_TRUE(PickupSounds[5][1]);
    EXPECT_FALSE(DashPodImage);
    EXPECT_FALSE(LcFontImages[3]);
    EXPECT_TRUE(LcFontImages[4]);
    EXPECT_FALSE(RadarGlowImage);
    EXPECT_TRUE(DashNukeOnImage);
    EXPECT_TRUE(BulletImage);

    // The title music is missing: starting it plays nothing and breaks nothing.
    MusicSequencers[0]->Play(0, 0);
    MusicSequencers[0]->Update();
    EXPECT_FALSE(platform::ChannelPlaying(MusicSequencers[0]->Channel));
}

// A close request queued before the load stops it at the first frame, before any item is counted.
TEST_F(LoaderTest, ClosingTheLoaderWindowEndsTheProgramAtOnce) {
    testsupport::GameDataFolder data;
    // Cleared so that any loading from the table after the close would show up as a non-null
    // image.
    ExplosionImage = nullptr;
    platform::headless::RequestClose();
    try {
        LoadGameResources();
        ADD_FAILURE() << "the load went on";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.Code, 0);
    }
    EXPECT_EQ(LoaderCounter, 0);
    EXPECT_FALSE(ExplosionImage) << "nothing of the table was loaded after the close";
}

}  // namespace
