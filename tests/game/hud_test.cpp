// What the game playfield draws over the scene: banners of letter pictures, tally lines, the
// dashboard, the radar and the nuke flash. Banners are checked as the widgets they add; the
// dashboard, radar and flash by the pixels they leave on a headless screen.
#include "game/play/hud.h"
#include "framework/gui/guipage.h"
#include "framework/media/image_loaders.h"
#include "framework/media/images.h"
#include "framework/media/resourcemanager.h"
#include "framework/scene/drawing.h"
#include "game/world/letters.h"
#include "interface/menu/menu_style.h"
#include "interface/widgets/look.h"
#include "platform/bank.h"
#include "platform/codecs/png.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "tests/support/game_data.h"
#include "tests/support/world_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Argb;

// Makes a w by h picture of one colour and moves its handle to its middle, so it is drawn centred
// on the point where it is placed; the flags argument is 0 here.
platform::ImagePtr Solid(int w, int h, std::uint32_t argb) {
    auto image = platform::CreateImage(platform::Pixmap(w, h, argb), 0);
    platform::MidHandleImage(image);
    return image;
}

// A world fixture with graphics open at the playfield's 1152 x 768, so that pixels can be read
// back from the headless screen after each frame. Every letter font is also replaced by plain
// white squares.
class HudTest : public worldtest::WorldTest {
protected:
    static constexpr int kCentre = 576;  // half of the playfield's 1152

    // Resets the counters the HUD reads, so that every test starts at level 1 with 3 lives and
    // nothing scored. A score of 0 is what makes GetReady add the tip line in the tip test below.
    void SetUp() override {
        WorldTest::SetUp();
        buildFolder = std::filesystem::current_path();
        // The screen must be open before any picture is made with Solid, and before Frame or Pixel
        // is used.
        ASSERT_TRUE(platform::OpenGraphics(1152, 768));
        ReadLetterCurves();
        MenuTextFont = nullptr;
        PlayerProfiles[0]->Level = 1;
        PlayerProfiles[0]->Lives = 3;
        ship->ScoreBoard = 0;
        PodsTransported = 0;
        Playtime = 0;
        HudBlinkCounter = 0;
        // Pictures that tell apart which one a letter shows.
        for (std::size_t i = 0; i < GrnumFontImages.size(); ++i)
            GrnumFontImages[i] = Solid(4, 4 + int(i), Argb(255, 255, 255, 255));
        for (auto& image : GrFontImages) image = Solid(4, 4, Argb(255, 255, 255, 255));
        for (auto& image : LcFontImages) image = Solid(4, 4, Argb(255, 255, 255, 255));
        for (auto& image : FaFontImages) image = Solid(4, 4, Argb(255, 255, 255, 255));
        for (auto& image : GoFontImages) image = Solid(4, 4, Argb(255, 255, 255, 255));
        for (auto& image : TeFontImages) image = Solid(4, 4, Argb(255, 255, 255, 255));
    }

    // Undoes SetUp in reverse order: sounds and pictures are dropped while graphics are still
    // open, then graphics are closed, then the world is torn down. The globals are cleared so that
    // no picture or counter from this test is seen by the next one.
    void TearDown() override {
        StopSfxChannels();
        SwoofSound.reset();
        GrnumFontImages = {};
        GrFontImages = {};
        LcFontImages = {};
        FaFontImages = {};
        GoFontImages = {};
        TeFontImages = {};
        DashDigitImages = {};
        // Every dashboard picture is set back to null, so a test that does not set one draws
        // nothing for it.
        DashPodSurfaceImage = DashPodImage = DashShipSurfaceImage = DashShipImage = DashShipShieldImage = nullptr;
        DashBoostOnImage = DashLedOffImage = DashLedOnImage = DashLaserOnImage = DashTrackerOnImage = nullptr;
        DashNukeOnImage = RadarGlowImage = nullptr;
        HudBlinkCounter = 0;
        PodsTransported = 0;
        Playtime = 0;
        PodIn = 0;
        platform::CloseGraphics();
        WorldTest::TearDown();
    }

    // Collects the widgets of type T on gui page 0 in the order the page holds them. It returns an
    // empty list when page 0 does not exist. Tests index these lists, so the order is part of what
    // they check.
    template <class T>
    std::vector<std::shared_ptr<T>> Widgets() {
        std::vector<std::shared_ptr<T>> found;
        if (const auto page = playfield->GuiPage(0))
            for (const auto& widget : *page)
                if (auto typed = std::dynamic_pointer_cast<T>(widget)) found.push_back(typed);
        return found;
    }
    std::vector<std::shared_ptr<TQuellarLetter>> Letters() { return Widgets<TQuellarLetter>(); }
    std::vector<std::shared_ptr<TScoreText>> Lines() { return Widgets<TScoreText>(); }

    // One drawn frame of the playfield (scene, widgets, overlay).
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) playfield->Render(true);
    }
    // Grabs the whole screen for one read. Tests that read several points grab once and read the
    // copy.
    std::uint32_t Pixel(int x, int y) { return GrabScreen().Read(x, y); }

    // The working folder at SetUp time; the screenshot test writes into a screenshots folder under
    // it.
    std::filesystem::path buildFolder;
};

// ---- Banners ----------------------------------------------------------------------------------

TEST_F(HudTest, GetReadyShowsTheLevelNumberFromDigitsAndTensPictures) {
    // Image indexes GrnumFontImages. Dx is the offset of the digit from the banner's first letter.
    // Delay is the expected Enabled value, which is the frames the digit waits before it appears.
    struct Digit {
        int Image, Dx, Delay;
    };
    struct Case {
        int Level;
        float X0;
        std::vector<Digit> Digits;
    };
    // For levels 10 to 50, the tens picture is index 9 + level / 10 (the screenshot test loads
    // them that way). So level 37 shows picture 12 followed by digit 7 at X0 + 762 = 908. The
    // banner starts further left for wider numbers: 179 for one digit, 154 for 10 to 19, and 146
    // from 20 on.
    const Case cases[] = {
        {0, 179, {{0, 706, 55}}},
        {7, 179, {{7, 706, 55}}},
        {10, 154, {{10, 706, 55}, {0, 746, 60}}},
        {19, 154, {{10, 706, 55}, {9, 746, 60}}},
        {20, 146, {{11, 706, 55}, {0, 762, 60}}},
        {37, 146, {{12, 706, 55}, {7, 762, 60}}},
        {50, 146, {{14, 706, 55}, {0, 762, 60}}},
        {51, 146, {}},  // no such level: a banner without a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        PlayerProfiles[0]->Level = c.Level;
        playfield->GetReady();
        std::vector<std::shared_ptr<TQuellarLetter>> words, digits;
        // Digit letters sit at StartY 246 and the words sit elsewhere, which is how the two groups
        // are told apart.
        for (const auto& letter : Letters()) (letter->StartY == 246 ? digits : words).push_back(letter);
        ASSERT_EQ(words.size(), 16u);  // the page was cleared before
        ASSERT_EQ(digits.size(), c.Digits.size());
        // Added first, so the last one added stands first on the page.
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // Page order is the reverse of the order added, so expected digits are read from the
            // end.
            const Digit& expected = c.Digits[c.Digits.size() - 1 - i];
            EXPECT_EQ(digits[i]->ImagePointer, GrnumFontImages[std::size_t(expected.Image)]);
            // For example, level 19 puts its tens picture at 154 + 706 = 860 and its 9 at 154 +
            // 746 = 900.
            EXPECT_EQ(digits[i]->x, c.X0 + float(expected.Dx));
            EXPECT_EQ(digits[i]->Enabled, expected.Delay);
            EXPECT_EQ(digits[i]->ScaleX, 0);
        }
        // The word's first letter, picture 0 of GrFontImages, must start at the same X0 as the
        // digits are measured from.
        const auto first =
            std::find_if(words.begin(), words.end(), [](const auto& l) { return l->ImagePointer == GrFontImages[0]; });
        ASSERT_NE(first, words.end());
        EXPECT_EQ((*first)->x, c.X0);
    }
}

// Level 10 gives two digit pictures. The expected order shows them first on the page, then word
// pictures 15 down to 12, then 0 up to 11.
TEST_F(HudTest, LettersAddedFirstStandBehindTheOthers) {
    // A distinct red per picture, so each word letter has its own picture.
    for (std::size_t i = 0; i < GrFontImages.size(); ++i) GrFontImages[i] = Solid(4, 4, Argb(255, int(i), 0, 0));
    PlayerProfiles[0]->Level = 10;
    playfield->GetReady();
    std::vector<platform::ImagePtr> order;
    for (const auto& letter : Letters()) order.push_back(letter->ImagePointer);
    const auto gr = [](int i) { return GrFontImages[std::size_t(i)]; };
    // clang-format off
    const std::vector<platform::ImagePtr> expected = {
        GrnumFontImages[0], GrnumFontImages[10], gr(15), gr(14), gr(13), gr(12), gr(0), gr(1), gr(2), gr(3),
        gr(4),              gr(5),               gr(6),  gr(7),  gr(8),  gr(9),  gr(10), gr(11)};
    // clang-format on
    EXPECT_EQ(order, expected);
}

// Every banner must remove whatever page 0 held before, set GuiAlphaFade to 1, and start each of
// its letters at zero scale and waiting.
TEST_F(HudTest, EachBannerClearsThePageAndCentresItsLetters) {
    struct Case {
        const char* Name;
        // Each banner is a member function that takes no arguments and returns int; it is called
        // through this pointer below.
        int (TGamePlayfield::*Make)();
        std::size_t Letters;
        // The picture of the letter whose x is compared with X0. For the level-completed banner
        // this is picture 4 of LcFontImages.
        const platform::ImagePtr* First;
        float X0;
    };
    const Case cases[] = {
        {"failed", &TGamePlayfield::Failed, 13, &FaFontImages[0], 298},
        {"game over", &TGamePlayfield::GameOver, 8, &GoFontImages[0], 335},
        {"the end", &TGamePlayfield::TheEnd, 6, &TeFontImages[0], 368},
        {"level completed", &TGamePlayfield::WaveCompleted, 14, &LcFontImages[4], 259},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A text widget that no banner adds. If it is still on the page after the call, the page
        // was not cleared.
        auto stray = New<mTGuiText>();
        stray->AddLast(playfield.get(), 0);
        // Starts from 0 so the check after the call shows that the banner itself set the fade to
        // 1.
        playfield->GuiAlphaFade = 0;
        (playfield.get()->*c.Make)();
        EXPECT_FALSE(playfield->GuiPage(0)->Contains(stray));
        EXPECT_EQ(playfield->GuiAlphaFade, 1);
        const auto letters = Letters();
        ASSERT_EQ(letters.size(), c.Letters);
        for (const auto& letter : letters) {
            EXPECT_EQ(letter->ScaleX, 0);
            EXPECT_GT(letter->Enabled, 1);  // each waits its turn
            // All letters rest on StartY 264, except picture 13 of the level-completed font, which
            // sits one pixel lower.
            EXPECT_TRUE(letter->StartY == 264 || (letter->ImagePointer == LcFontImages[13] && letter->StartY == 265));
        }
        const auto first =
            std::find_if(letters.begin(), letters.end(), [&](const auto& l) { return l->ImagePointer == *c.First; });
        ASSERT_NE(first, letters.end());
        EXPECT_EQ((*first)->x, c.X0);
    }
}

// At score 0, GetReady adds a single flickering blue tip line, centred within one pixel, that
// waits 65 frames. Once anything is scored (120 here), GetReady adds no line.
TEST_F(HudTest, TheTipOnlyUnderTheFirstBannerOfAGame) {
    playfield->GetReady();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    const auto& tip = *lines[0];
    EXPECT_EQ(tip.Text, "SAVE THE PODS, COLLECT WEAPONS AND KILL THE INVADERS!");
    EXPECT_EQ(tip.y, 283);
    EXPECT_EQ(tip.Timer, 65);
    EXPECT_EQ(tip.Flicker, 1);
    EXPECT_EQ(tip.Alpha, 0);
    EXPECT_EQ(std::make_tuple(tip.Red, tip.Green, tip.Blue), std::make_tuple(64.0f, 160.0f, 255.0f));
    EXPECT_NEAR(tip.x + float(lines[0]->GetWidth()) / 2, kCentre, 1);

    ship->ScoreBoard = 120;
    playfield->GetReady();
    EXPECT_TRUE(Lines().empty());
}

// ---- Tallies ------------------------------------------------------------------------------------

TEST_F(HudTest, LevelCompletedAddsTheBonusAndShowsTheTallyLineByLine) {
    // Worked bonus: 1000 scored + 500 time + 3 pods + level 3 + 2 lives x 100 + 200 + 30 + 0 + 15
    // ammunition = 1951. This is the same number the SCORE line shows.
    PlayerProfiles[0]->Level = 3;
    PlayerProfiles[0]->Lives = 2;
    Playtime = 500;
    PodsTransported = 3;
    ship->ScoreBoard = 1000;
    ship->FiredCounter = 10;
    ship->MissedCounter = 4;
    ship->Weapons1 = 200;
    ship->Weapons2 = 30;
    ship->Weapons3 = 0;
    ship->Weapons4 = 15;
    playfield->WaveCompleted();

    // Time left, pods, the level, 100 a life and every unit of ammunition; nothing is spent.
    EXPECT_EQ(ship->ScoreBoard, 1000 + 500 + 3 + 3 + 200 + 200 + 30 + 0 + 15);
    EXPECT_EQ(ship->Weapons1, 200);
    // The fired and missed counters are read into the tally and then set to 0; HITS is fired minus
    // missed, 10 - 4 = 6.
    EXPECT_EQ(ship->FiredCounter, 0);
    EXPECT_EQ(ship->MissedCounter, 0);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);  // level 3 records nothing
    const int h = TextHeightIn(MenuTextFont, "A");
    const std::string texts[] = {"PODS : 3", "FIRED : 10", "HITS : 6", "MISSED : 4", "SCORE : 1951"};
    // Each line waits for the one before it plus one frame per character of that line's text. PODS
    // : 3 has 8 characters, so 75 becomes 83; FIRED : 10 has 10, so 83 becomes 93; and so on.
    const int timers[] = {75, 83, 93, 101, 111};
    // The first line is at 283. Each next line is 1.5 font heights lower, truncated to int, and
    // SCORE is two heights below MISSED.
    int ys[5] = {283};
    for (int i = 1; i < 4; ++i) ys[i] = int(ys[i - 1] + h * 1.5);
    ys[4] = ys[3] + 2 * h;
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(lines[i]->Text, texts[i]);
        EXPECT_EQ(lines[i]->Timer, timers[i]);
        EXPECT_EQ(lines[i]->y, float(ys[i]));
        EXPECT_EQ(lines[i]->Flicker, 0);
        // The colons line up at the centre.
        EXPECT_EQ(lines[i]->x + float(TextWidthBefore(lines[i]->Text, ':', lines[i]->Font)), float(kCentre));
    }

    // "PODS : 3" shows after 75 frames, the next line 8 frames later.
    Frame(75);
    // Still hidden after 75 frames; the 76th frame is the first in which it shows.
    EXPECT_EQ(lines[0]->Alpha, 0);
    Frame();
    EXPECT_GT(lines[0]->Alpha, 0);
    EXPECT_EQ(lines[1]->Alpha, 0);
    Frame(7);
    EXPECT_EQ(lines[1]->Alpha, 0);
    Frame();
    EXPECT_GT(lines[1]->Alpha, 0);
}

// The saved line appears at levels 5, 10 and 45. It does not appear at 1, 4, 46 or 50.
TEST_F(HudTest, ClearingEveryFifthLevelTellsTheLocationWasSaved) {
    const struct {
        int Level;
        bool Saved;
    } cases[] = {{1, false}, {4, false}, {5, true}, {10, true}, {45, true}, {46, false}, {50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Level);
        PlayerProfiles[0]->Level = c.Level;
        playfield->WaveCompleted();
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.Saved ? 6u : 5u);
        if (!c.Saved) continue;
        auto& saved = *lines[5];
        EXPECT_EQ(saved.Text, "GAME LOCATION SAVED!");
        EXPECT_EQ(saved.Flicker, 1);
        EXPECT_EQ(std::make_tuple(saved.Red, saved.Green, saved.Blue), std::make_tuple(64.0f, 160.0f, 255.0f));
        EXPECT_NEAR(saved.x + float(saved.GetWidth()) / 2, kCentre, 1);
        // The saved line sits three font heights below the SCORE line.
        EXPECT_EQ(saved.y, lines[4]->y + float(3 * TextHeightIn(MenuTextFont, "A")));
        // Its wait continues the same pattern: 75 plus the characters of all five tally lines.
        int waited = 75;
        for (std::size_t i = 0; i < 5; ++i) waited += int(lines[i]->Text.size());
        EXPECT_EQ(saved.Timer, waited);
    }
}

// At the end of a round, the tally starts lower, at 308 instead of 283. It adds a flickering sixth
// line asking for fire, and no bonus is added to the score. The fired counter is still set to 0.
TEST_F(HudTest, TheEndAsksToPressFireUnderTheFinalScore) {
    PlayerProfiles[0]->Level = 0;  // the round is over: the level starts again from 0
    ship->ScoreBoard = 98765;
    ship->FiredCounter = 3;
    playfield->TheEnd();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]->y, 308);
    EXPECT_EQ(lines[1]->Text, "FIRED : 3");
    EXPECT_EQ(lines[4]->Text, "SCORE : 98765");
    EXPECT_EQ(lines[5]->Text, "(PRESS FIRE TO PLAY AGAIN)");
    EXPECT_EQ(lines[5]->Flicker, 1);
    EXPECT_EQ(ship->ScoreBoard, 98765);  // no bonus at the end
    EXPECT_EQ(ship->FiredCounter, 0);
}

TEST_F(HudTest, ALineFadesInWithOneSwooshOrPulsesWhenItFlickers) {
    // A bank of 400000 bytes, every byte 0x10. Half of it becomes the mono 16-bit sample used as
    // SwoofSound, so the fade-in has a sound to start.
    auto bank = std::make_shared<platform::Bank>(std::size_t(400000), std::uint8_t(0x10));
    SwoofSound =
        LoadSound(platform::CreateStaticAudioSample(bank, 0, 200000, platform::kMixRate, platform::AudioMono16LE), 0);
    // Clears the channels so the counts below start from zero.
    StopSfxChannels();
    auto line = New<TScoreText>();
    line->AddLast(playfield.get(), -1);
    line->Text = "PODS : 1";
    // The line waits 3 frames. After that it gains 0.1 alpha per frame and stops at 1: 0.1 on the
    // first visible frame, and 1 well before 20 frames later.
    line->Timer = 3;

    Frame(3);
    EXPECT_EQ(SfxChannels.Count(), 0);  // not while it waits
    EXPECT_EQ(line->Alpha, 0);
    // Frames rendered while the engine is paused count down nothing and change no alpha.
    engine->Paused = 1;  // a pause holds it where it is
    Frame(5);
    EXPECT_EQ(line->Alpha, 0);
    EXPECT_EQ(SfxChannels.Count(), 0);
    engine->Paused = 0;
    Frame();
    EXPECT_EQ(SfxChannels.Count(), 1);
    EXPECT_NEAR(line->Alpha, 0.1f, 1e-6);
    Frame(20);
    EXPECT_EQ(SfxChannels.Count(), 1);  // once only
    EXPECT_EQ(line->Alpha, 1);

    // A flickering line with no timer set swings its alpha between 0.5 and 1 over 200 frames, and
    // it starts no swoosh of its own.
    auto pulse = New<TScoreText>();
    pulse->AddLast(playfield.get(), -1);
    pulse->Flicker = 1;
    float low = 2, high = -1;
    for (int i = 0; i < 200; ++i) {
        Frame();
        low = std::min(low, pulse->Alpha);
        high = std::max(high, pulse->Alpha);
    }
    EXPECT_EQ(SfxChannels.Count(), 1);
    EXPECT_EQ(low, 0.5f);
    EXPECT_EQ(high, 1.0f);
}

// ---- Overlay: flash, dashboard, radar -------------------------------------------------------------

TEST_F(HudTest, TheNukeFlashFadesOutOverTwoHundredFramesOnlyInPlay) {
    // The flash is drawn only in kPlay; in kLevelCleared NukeAlpha stays at 1 and the screen stays
    // dark.
    playfield->OverlayEnabled = 1;
    playfield->NukeAlpha = 1;
    playfield->Mode = TDirectorMode::kLevelCleared;  // the level-end flight: no flash
    Frame();
    EXPECT_EQ(playfield->NukeAlpha, 1);
    EXPECT_LT(platform::RedOf(Pixel(576, 300)), 8);

    playfield->Mode = TDirectorMode::kPlay;
    Frame();
    EXPECT_GT(platform::RedOf(Pixel(576, 300)), 250);
    // The first kPlay frame counts as frame 1. The cap of 1000 frames ends the loop even if the
    // alpha never reaches 0.
    int frames = 1;
    while (playfield->NukeAlpha > 0 && frames < 1000) {
        Frame();
        ++frames;
        if (frames == 100) {
            // Halfway through, at frame 100, the red is about half of 255, which fits a fade of
            // 1/200 per frame.
            EXPECT_NEAR(platform::RedOf(Pixel(576, 300)), 128, 4);
        }
    }
    // 200 frames after the first one in kPlay, NukeAlpha is no longer above 0, and the next frame
    // shows no flash.
    EXPECT_EQ(frames, 200);
    Frame();
    EXPECT_LT(platform::RedOf(Pixel(576, 300)), 8);
}

// The pods-out and lives counters show one digit picture only for 0 to 9. The values 10, 12 and -1
// draw no digit at either place.
TEST_F(HudTest, CountersBeyondOneDigitShowNoDigit) {
    for (auto& digit : DashDigitImages) digit = Solid(10, 10, Argb(255, 0, 255, 0));
    playfield->OverlayEnabled = 1;
    const struct {
        int Count;
        bool Shown;
    } cases[] = {{0, true}, {9, true}, {10, false}, {12, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Count);
        playfield->DBPodsOut = c.Count;
        PlayerProfiles[0]->Lives = c.Count;
        Frame();
        const auto screen = GrabScreen();
        // 1152 x 0.05 + 20 = 77.6 and 1152 x 0.9 + 79 = 1115.8, read at 78 and 1116.
        EXPECT_EQ(platform::GreenOf(screen.Read(78, 716)) > 200, c.Shown);    // pods out, W x 0.05 + 20
        EXPECT_EQ(platform::GreenOf(screen.Read(1116, 716)) > 200, c.Shown);  // lives, W x 0.9 + 79
    }
}

// Six lamps, two for each of the first three weapons. Where a table row has a lamp blinking, it is
// lit while HudBlinkCounter is below 20 and unlit from 20. At exactly 100, 25 and 20 the first
// lamps blink and the second lamps stay off. At 450, 180 and 150 the first lamps stay lit and the
// second lamps blink.
TEST_F(HudTest, AmmunitionLampsLightBlinkAndGoOut) {
    DashLedOnImage = Solid(6, 6, Argb(255, 0, 255, 0));
    DashLedOffImage = Solid(6, 6, Argb(255, 255, 0, 0));
    playfield->OverlayEnabled = 1;
    enum State { Off, On };
    struct Case {
        int W1, W2, W3;
        int Blink;       // HudBlinkCounter before the frame
        State Lamps[6];  // 1A 1B 2A 2B 3A 3B
    };
    const Case cases[] = {
        {0, 0, 0, 0, {Off, Off, Off, Off, Off, Off}},
        {101, 26, 21, 30, {On, Off, On, Off, On, Off}},
        {100, 25, 20, 0, {On, Off, On, Off, On, Off}},  // warning: blink phase on
        {100, 25, 20, 19, {On, Off, On, Off, On, Off}},
        {100, 25, 20, 20, {Off, Off, Off, Off, Off, Off}},  // blink phase off
        {1, 1, 1, 40, {Off, Off, Off, Off, Off, Off}},
        {451, 181, 151, 30, {On, On, On, On, On, On}},
        {450, 180, 150, 0, {On, On, On, On, On, On}},
        {450, 180, 150, 30, {On, Off, On, Off, On, Off}},
        {376, 151, 126, 30, {On, Off, On, Off, On, Off}},
        {375, 150, 125, 0, {On, Off, On, Off, On, Off}},  // second stage spent: never blinks
    };
    // Offsets from 1152 x 0.9 = 1036.8. For example, lamp 1A is read at int(1036.8 - 88) = 948.
    const int xs[] = {-88, -76, -60, -48, -32, -20};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.W1 << " " << c.W2 << " " << c.W3 << " blink " << c.Blink);
        ship->Weapons1 = c.W1;
        ship->Weapons2 = c.W2;
        ship->Weapons3 = c.W3;
        HudBlinkCounter = byte(c.Blink);
        Frame();
        // Each frame advances the blink counter by one, and after 40 it wraps back to 0.
        EXPECT_EQ(HudBlinkCounter, c.Blink == 40 ? 0 : c.Blink + 1);
        const auto screen = GrabScreen();
        for (int i = 0; i < 6; ++i) {
            const std::uint32_t p = screen.Read(int(1036.8f + float(xs[i])), 734);
            EXPECT_EQ(platform::GreenOf(p) > 200 ? On : Off, c.Lamps[i]) << "lamp " << i;
            // Every lamp is drawn with either the green on picture or the red off picture, never
            // left blank.
            EXPECT_TRUE(platform::GreenOf(p) > 200 || platform::RedOf(p) > 200) << "lamp " << i << " not drawn";
        }
    }
}

// All pictures are white, so red alone shows the level: 255 is fully lit, 128 half and 64 a
// quarter. The weapon lamps sit around 1152 x 0.15, the pod lamp around 1152 x 0.05 and the ship
// icon around 1152 x 0.9.
TEST_F(HudTest, WeaponAndShipLampsDimWhenAbsentOrLow) {
    const auto white = [] { return Solid(6, 6, Argb(255, 255, 255, 255)); };
    DashNukeOnImage = white();
    DashTrackerOnImage = white();
    DashLaserOnImage = white();
    DashPodImage = white();
    DashShipImage = white();
    playfield->OverlayEnabled = 1;
    const float weapons = 1152 / 100.0f * 15, pods = 1152 / 100.0f * 5, hull = 1152 / 100.0f * 90;
    const auto brightness = [&](float x) { return platform::RedOf(Pixel(int(x), 716)); };
    struct Case {
        int Laser, Stamina, Blink;
        byte Nuke, Tracker, Pod;
        int LaserLevel, NukeLevel, TrackerLevel, PodLevel, ShipLevel;
    };
    // A nuke, tracker or pod lamp is fully lit when its flag is set, otherwise at a quarter. The
    // laser is full above 20. At 20 or less, including 1 and 0 in these rows, it blinks by the
    // counter, lit below 25 and at a quarter from 25. The ship is full at stamina 400, half at
    // 200, and at 99 it blinks the same way.
    const Case cases[] = {
        {21, 400, 30, 1, 0, 1, 255, 255, 64, 255, 255}, {20, 200, 0, 0, 1, 0, 255, 64, 255, 64, 128},
        {20, 99, 24, 0, 0, 0, 255, 64, 64, 64, 255},  // low: blink phase on below 25
        {1, 99, 25, 0, 0, 0, 64, 64, 64, 64, 64},     // and off from 25
        {0, 400, 0, 0, 0, 0, 64, 64, 64, 64, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "laser " << c.Laser << " stamina " << c.Stamina << " blink " << c.Blink);
        ship->Weapons4 = c.Laser;
        ship->Weapons6 = c.Nuke;
        ship->Weapons5 = c.Tracker;
        ship->Stamina = c.Stamina;
        PodIn = c.Pod;
        HudBlinkCounter = byte(c.Blink);
        Frame();
        EXPECT_NEAR(brightness(weapons + 24), c.LaserLevel, 3);
        EXPECT_NEAR(brightness(weapons - 22), c.NukeLevel, 3);
        EXPECT_NEAR(brightness(weapons + 1), c.TrackerLevel, 3);
        EXPECT_NEAR(brightness(pods - 14), c.PodLevel, 3);
        EXPECT_NEAR(brightness(hull + 24), c.ShipLevel, 3);
    }
    // With the ship disabled, its icon is not drawn at all, even at full stamina.
    ship->Enabled = 0;  // no ship icon while the ship is away
    ship->Stamina = 400;
    Frame();
    EXPECT_LT(brightness(hull + 24), 3);
}

TEST_F(HudTest, TheTurboGaugeFillsFromTheShipSideAndTheShieldCoversTheShipIcon) {
    DashBoostOnImage = Solid(97, 8, Argb(255, 255, 255, 255));
    DashShipImage = Solid(6, 6, Argb(255, 255, 255, 255));
    DashShipShieldImage = Solid(6, 6, Argb(255, 0, 255, 0));
    playfield->OverlayEnabled = 1;
    // The gauge is drawn mirrored around W x 0.9 - 56 = 980.8: its charge grows from the right end.
    const struct {
        float Turbo;
        byte Running;
        int Near, Far;  // brightness at x 1025 (near the ship) and at x 940 (the far end)
    } cases[] = {
        {0, 0, 64, 64},      // the back only, at a quarter
        {75, 0, 159, 64},    // half charged: half the gauge, at half
        {150, 0, 255, 255},  // full and ready: the whole gauge, fully lit
        {150, 1, 159, 159},  // full while running: at half
        {400, 0, 159, 159},  // never drawn beyond the picture's width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Turbo);
        ship->Turbo = c.Turbo;
        ship->TurboEnabled = c.Running;
        Frame();
        const auto screen = GrabScreen();
        EXPECT_NEAR(platform::RedOf(screen.Read(1025, 713)), c.Near, 3);
        EXPECT_NEAR(platform::RedOf(screen.Read(940, 713)), c.Far, 3);
        EXPECT_EQ(platform::RedOf(screen.Read(925, 713)), 0);  // the back ends at the picture's width
    }

    // int(1036.8 + 24) = 1060, the middle of the ship icon.
    const int icon = int(1152 / 100.0f * 90 + 24);
    ship->Stamina = 400;
    ship->Shield->Enabled = 1;
    ship->Shield->Stamina = 400;
    Frame();
    // A strong shield's green picture is drawn fully over the white ship, so no red shows.
    EXPECT_EQ(platform::RedOf(Pixel(icon, 716)), 0);  // the shield's picture over the ship's
    EXPECT_GT(platform::GreenOf(Pixel(icon, 716)), 250);
    ship->Shield->Stamina = 50;  // a weak shield blinks
    HudBlinkCounter = 30;
    Frame();
    // At counter 30 the weak shield is drawn at a quarter over the white ship. Green is 0.25 x 255
    // + 0.75 x 255 = 255, and red is 0.75 x 255, about 191.
    EXPECT_NEAR(platform::GreenOf(Pixel(icon, 716)), 255 * 0.25f + 255 * 0.75f, 3);  // over the white ship
    EXPECT_NEAR(platform::RedOf(Pixel(icon, 716)), 255 * 0.75f, 3);
    ship->Shield->Enabled = 0;
    Frame();
    EXPECT_GT(platform::RedOf(Pixel(icon, 716)), 250);  // the ship's own picture again
}

// Per the cases below, a world point (x, y) shows at (276 + x / 10, 684 + y / 10) inside the radar
// box. Only actors with VisibleOnRadar set, Enabled at 1 and Visible set appear.
TEST_F(HudTest, TheRadarShowsEveryRadarActorAtItsWorldPlaceInsideItsBox) {
    playfield->OverlayEnabled = 1;
    const auto red = scenetest::SolidImage(100, 100, 1, Argb(255, 255, 0, 0));
    const auto blip = [&](float x, float y, byte onRadar, int enabled) {
        auto actor = Add<TQuellarSprite>(x, y);
        actor->SpriteImage = red;
        actor->VisibleOnRadar = onRadar;
        actor->Enabled = enabled;
        return actor;
    };
    blip(3000, 400, 1, 1);  // radar (276 + 300, 684 + 40)
    blip(1000, 200, 0, 1);  // not a radar actor: (376, 704) stays dark
    blip(5000, 200, 1, 5);  // still waiting to appear: (776, 704) stays dark
    blip(7000, 400, 1, 1);  // beyond the box's right edge: (976, 724) is outside
    const auto hidden = blip(2000, 400, 1, 1);
    hidden->Visible = 0;  // (476, 724) stays dark
    // The radar is drawn through AlphaFade, so it is set to 1 to make the blips fully visible.
    playfield->AlphaFade = 1;
    Frame();
    const auto screen = GrabScreen();
    EXPECT_GT(platform::RedOf(screen.Read(576, 724)), 200);
    for (const auto& [x, y] : {std::pair{376, 704}, {776, 704}, {976, 724}, {476, 724}})
        EXPECT_LT(platform::RedOf(screen.Read(x, y)), 20) << x << ", " << y;
    // The box's dark grey background, not the scene's black, fills the radar.
    EXPECT_GT(platform::RedOf(screen.Read(300, 690)), 3);
    // Just left of the box, where only the scene's black is.
    EXPECT_EQ(platform::RedOf(screen.Read(270, 690)), 0);
}

// ---- A picture ------------------------------------------------------------------------------------

TEST_F(HudTest, PictureOfTheDashboardRadarAndABanner) {
    // Loads the real dashboard, font and radar pictures from the game data, builds a level 12
    // banner and a dashboard, and saves the frame to screenshots/hud.png. It then checks that each
    // part left lit pixels where expected.
    testsupport::GameDataFolder data;
    // Dashboard pictures are centred on their handle; font letters keep their default handle.
    const auto load = [](const std::string& path, bool centred) {
        auto image = LoadResourceImage(path, platform::DefaultImageFlags);
        if (centred) platform::MidHandleImage(image);
        return image;
    };
    const std::pair<const char*, platform::ImagePtr*> dashboard[] = {{"podsurface", &DashPodSurfaceImage},
                                                                     {"pod", &DashPodImage},
                                                                     {"shipsurface", &DashShipSurfaceImage},
                                                                     {"ship", &DashShipImage},
                                                                     {"shipshield", &DashShipShieldImage},
                                                                     {"booston", &DashBoostOnImage},
                                                                     {"ledoff", &DashLedOffImage},
                                                                     {"ledon", &DashLedOnImage},
                                                                     {"laseron", &DashLaserOnImage},
                                                                     {"trackeron", &DashTrackerOnImage},
                                                                     {"nukeon", &DashNukeOnImage}};
    for (const auto& [name, target] : dashboard) *target = load("gfx/db/" + std::string(name) + ".png", true);
    for (int n = 0; n < 10; ++n) DashDigitImages[std::size_t(n)] = load("gfx/db/" + std::to_string(n) + ".png", true);
    for (std::size_t i = 0; i < GrFontImages.size(); ++i)
        GrFontImages[i] = load("gfx/font/gr/" + std::to_string(i) + ".png", false);
    for (int n = 0; n < 10; ++n)
        GrnumFontImages[std::size_t(n)] = load("gfx/font/grnum/" + std::to_string(n) + ".png", false);
    // The tens pictures 10 to 50 go to indexes 10 to 14, the same indexes the GetReady cases
    // expect.
    for (int n = 10; n <= 50; n += 10)
        GrnumFontImages[std::size_t(9 + n / 10)] = load("gfx/font/grnum/" + std::to_string(n) + ".png", false);
    RadarGlowImage = load("gfx/radarglow.png", true);
    ASSERT_TRUE(DashShipSurfaceImage && GrFontImages[0] && RadarGlowImage);

    // A few actors for the radar.
    const auto blip = scenetest::SolidImage(60, 40, 1, Argb(255, 255, 160, 64));
    for (const auto& [x, y] : {std::pair{2500.0f, 300.0f}, {3600.0f, 500.0f}, {4700.0f, 150.0f}, {1200.0f, 600.0f}}) {
        auto actor = Add<TQuellarSprite>(x, y);
        actor->SpriteImage = blip;
        actor->VisibleOnRadar = 1;
    }
    ship->SpriteImage = scenetest::SolidImage(80, 40, 1, Argb(255, 120, 220, 255));
    ship->VisibleOnRadar = 1;

    PlayerProfiles[0]->Level = 12;
    PlayerProfiles[0]->Lives = 3;
    playfield->DBPodsOut = 4;
    PodIn = 1;
    ship->Weapons1 = 420;
    ship->Weapons2 = 60;
    ship->Weapons4 = 12;
    ship->Weapons6 = 1;
    ship->Stamina = 300;
    ship->Turbo = 100;
    playfield->GetReady();
    // Let every letter come to rest and the tip line appear.
    for (const auto& letter : Letters()) {
        letter->Enabled = 1;
        for (int i = 0; i < 300; ++i) letter->Update();
    }
    playfield->OverlayEnabled = 1;
    // 90 frames cover the tip's 65-frame wait and its ten-frame fade-in.
    Frame(90);

    const auto shot = GrabScreen();
    const auto folder = buildFolder / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::SavePng(shot, (folder / "hud.png").string()));

    // A pixel counts as lit when its three channels add up to more than 60, which is above the
    // dark radar background.
    const auto lit = [&](int x, int y) {
        const std::uint32_t p = shot.Read(x, y);
        return platform::RedOf(p) + platform::GreenOf(p) + platform::BlueOf(p) > 60;
    };
    const auto anyLit = [&](int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (lit(x, y)) return true;
        return false;
    };
    EXPECT_TRUE(anyLit(40, 700, 80, 730));      // pod panel
    EXPECT_TRUE(anyLit(1020, 700, 1060, 730));  // ship panel
    EXPECT_TRUE(anyLit(264, 672, 888, 684));    // radar frame above the box
    EXPECT_TRUE(anyLit(154, 150, 990, 260));    // the banner's letters at rest
    EXPECT_TRUE(anyLit(200, 283, 950, 300));    // the tip line
    EXPECT_FALSE(anyLit(0, 400, 1152, 600));    // the middle of the scene stays clear
}

}  // namespace
