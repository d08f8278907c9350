// The menu playfield: the layout of its pages with fixed font metrics, which entries show or are
// ghosts, Start, the entries' actions (Esc on every page, LEVEL START, START GAME during a fade,
// the restart of VIDEO SETTINGS), and each page rendered to build/screenshots/menu-<page>.png.
#include "tests/support/menu_fixture.h"

#include "framework/files/inifile.h"
#include "platform/process.h"
#include "platform/system.h"
#include "tests/support/pictures.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <vector>

namespace menutest {
namespace {

// The number of pixels in the rectangle brighter than the window's near-black background.
int LitPixels(const platform::Pixmap& shot, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = shot.Read(x, y);
            if (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) > 120) ++lit;
        }
    return lit;
}

// The sum of one colour channel (16: red, 8: green, 0: blue) over a rectangle.
long ChannelSum(const platform::Pixmap& shot, int x0, int y0, int x1, int y1, int shift) {
    long sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += (shot.Read(x, y) >> shift) & 255;
    return sum;
}

// A highlight that breathes, frame by frame from the first hovered one: down by 0.02 a drawn frame
// from 1.0 to 0.5, then up to 1.0 and down again. Twenty-five steps of 0.02 in float arithmetic
// end a hair above 0.5 (and below 1.0), so each turn comes on the 26th frame, to exactly 0.5 or 1.0.
void ExpectBreathes(const std::vector<float>& alphas) {
    ASSERT_GE(alphas.size(), 53u);
    for (int k = 1; k <= 25; ++k)
        EXPECT_NEAR(alphas[std::size_t(k - 1)], 1.0f - 0.02f * float(k), 1e-5) << "frame " << k;
    EXPECT_EQ(alphas[25], 0.5f) << "frame 26";
    for (int k = 1; k <= 25; ++k)
        EXPECT_NEAR(alphas[std::size_t(25 + k)], 0.5f + 0.02f * float(k), 1e-5) << "frame " << 26 + k;
    EXPECT_EQ(alphas[51], 1.0f) << "frame 52";
    EXPECT_NEAR(alphas[52], 0.98f, 1e-5) << "frame 53";
}

TEST_F(MenuTest, StartBuildsThePagesOnceAndShowsTheMainMenu) {
    menu->Start();
    menu->SetGuiPage(2, nullptr);
    menu->Start();
    EXPECT_EQ(menu->Inits, 1);
    EXPECT_EQ(menu->Skins, 1);
    EXPECT_EQ(menu->InitStatus, 1);
    EXPECT_EQ(menu->GuiPagePointer, 1);
    EXPECT_EQ(menu->Guilist.size(), 4u);
}

// Numbers for a 1152 x 768 playfield, title / item / text fonts 30 / 24 / 20 high, separator
// lines 1 high, twelve controls: the window is 556 x (12 x 24 + 30 + 24 + 1 + 1 + 2) = 346.
TEST_F(MenuTest, TheWindowPagesAreLaidOutFromTheFontMetrics) {
    MenuSeparatorImage = nullptr;  // separator lines
    menu->Start();
    EXPECT_EQ(platform::ImageWidth(menu->WindowImage), 556);
    EXPECT_EQ(platform::ImageHeight(menu->WindowImage), 346);
    EXPECT_FLOAT_EQ(menu->Window->x, 298);            // 576 - 278
    EXPECT_NEAR(menu->Window->y, 310.84, 0.01);       // 63 % of 768 - 173
    EXPECT_NEAR(menu->WindowTitle->y, 315.64, 0.01);  // + 0.2 x 24
    EXPECT_EQ(menu->Separator1->Width, 524);
    EXPECT_FLOAT_EQ(menu->Separator1->x, 314);
    EXPECT_NEAR(menu->Separator1->y, 352.84, 0.01);  // + 1.4 x 30
    EXPECT_NEAR(menu->Separator2->y, 617.44, 0.01);  // + 346 - 1.6 x 24 - 1
    EXPECT_EQ(menu->CreditBox->Height, 258);         // Int(617.44 - 352.84 - 1 - 5)
    EXPECT_NEAR(menu->CreditBox->y, 356.84, 0.01);
    EXPECT_EQ(menu->HelpBox->Height, 258);
    EXPECT_EQ(menu->HighscoresBox->Height, 240);               // 20 x 1.2 x 10
    EXPECT_NEAR(menu->HighscoresBox->y, 368.64, 0.01);         // 356.84 + 263.6 / 2 - 120
    EXPECT_NEAR(menu->ButtonHighscoresSave->y, 623.24, 0.01);  // 617.44 + 4.8 + 1
    EXPECT_FLOAT_EQ(menu->ButtonHighscoresSave->x, 314);
    EXPECT_FLOAT_EQ(menu->ButtonHighscoresCancel->x, 754);  // 314 + 524 - 6 x 14
    EXPECT_FLOAT_EQ(menu->ButtonHighscoresExit->x, 548);    // centred: 576 - 28

    // Main menu: START GAME centred at 50 %, the rest one item height apart.
    EXPECT_FLOAT_EQ(menu->ButtonStartGame->x, 506);
    EXPECT_FLOAT_EQ(menu->ButtonStartGame->y, 372);
    EXPECT_FLOAT_EQ(menu->ButtonSettings->y, 396);
    EXPECT_FLOAT_EQ(menu->ButtonQuit->y, 492);
    EXPECT_EQ(menu->ButtonImage, nullptr);

    // OPTIONS: six entries as a block of pitch 26.4 centred between the separators.
    const float options[] = {409, 435, 461, 487, 513, 539};
    const std::shared_ptr<mTGui> block[] = {
        menu->ButtonLevelStart,      menu->ButtonPlayer1KeyboardSettings, menu->ButtonPlayer1JoystickSettings,
        menu->ButtonPlayer1Joystick, menu->ButtonVideoSettings,           menu->ButtonSoundSettings};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(block[i]->y, options[i]) << i;
    EXPECT_NEAR(menu->ButtonSettingsExit->y, 623.24, 0.01);

    // SOUND SETTINGS: two sliders 40 apart, centred.
    EXPECT_FLOAT_EQ(menu->MusicSlider->y, 451);
    EXPECT_FLOAT_EQ(menu->SfxSlider->y, 503);
    EXPECT_FLOAT_EQ(menu->MusicSlider->x, 496.5f);
    EXPECT_EQ(menu->MusicSlider->TitleX, 372);
    EXPECT_EQ(menu->MusicSlider->TextX, 688);
    EXPECT_EQ(menu->SfxSlider->TitleY, 500);
}

TEST_F(MenuTest, TheWindowSitsNearTheBottomAndTheMainMenuSpreadsWithAButtonImage) {
    MenuSeparatorImage = nullptr;  // separator lines: the window of 346
    menu->WindowPosition = -1;
    menu->AutoButtonImage = 1;
    menu->Start();
    EXPECT_FLOAT_EQ(menu->Window->y, 390);          // Int(768 - 346) - 32
    EXPECT_FLOAT_EQ(menu->ButtonSettings->y, 403);  // pitch Int(1.3 x 24)
    ASSERT_NE(menu->ButtonImage, nullptr);
    EXPECT_EQ(platform::ImageWidth(menu->ButtonImage), 172);  // START GAME + 32
    EXPECT_EQ(platform::ImageHeight(menu->ButtonImage), 28);
}

// The game's separator picture (524 x 10) gives both separators its size, whatever their width
// and line width say, and every height that uses them: the window is 556 x (12 x 24 + 30 + 24 +
// 10 + 10 + 2) = 364, so it starts 9 higher than with lines, and the bottom rows sit 10 below the
// lower separator.
TEST_F(MenuTest, TheGamesSeparatorPictureSizesTheSeparatorsAndTheWindowPages) {
    menu->Start();
    for (const auto& separator : {menu->Separator1, menu->Separator2}) {
        EXPECT_EQ(separator->ImagePointer, MenuSeparatorImage);
        EXPECT_EQ(separator->GetWidth(), 524);
        EXPECT_EQ(separator->GetHeight(), 10);
        EXPECT_FLOAT_EQ(separator->Alpha, MenuSeparatorAlpha);
    }
    EXPECT_EQ(platform::ImageHeight(menu->WindowImage), 364);
    EXPECT_NEAR(menu->Window->y, 301.84, 0.01);       // 63 % of 768 - 182
    EXPECT_NEAR(menu->WindowTitle->y, 306.64, 0.01);  // + 0.2 x 24
    EXPECT_FLOAT_EQ(menu->Separator1->x, 314);
    EXPECT_NEAR(menu->Separator1->y, 343.84, 0.01);  // + 1.4 x 30
    EXPECT_NEAR(menu->Separator2->y, 617.44, 0.01);  // + 364 - 1.6 x 24 - 10
    EXPECT_EQ(menu->CreditBox->Height, 258);         // Int(617.44 - 343.84 - 10 - 5)
    EXPECT_NEAR(menu->CreditBox->y, 356.84, 0.01);   // 343.84 + 10 + 3
    EXPECT_EQ(menu->HelpBox->Height, 258);
    EXPECT_NEAR(menu->HighscoresBox->y, 368.64, 0.01);  // 356.84 + 263.6 / 2 - 120
    for (const std::shared_ptr<mTGui>& bottom :
         {std::shared_ptr<mTGui>(menu->ButtonHighscoresSave), std::shared_ptr<mTGui>(menu->ButtonHighscoresExit),
          std::shared_ptr<mTGui>(menu->ButtonShowKeyboardSettingsCANCEL),
          std::shared_ptr<mTGui>(menu->ButtonSettingsExit), std::shared_ptr<mTGui>(menu->ButtonSoundSettingsExit)})
        EXPECT_NEAR(bottom->y, 632.24, 0.01);  // 617.44 + 4.8 + 10
    // OPTIONS and SOUND SETTINGS are centred between the picture's bottom and the lower separator.
    const float options[] = {409, 435, 461, 487, 513, 539};
    const std::shared_ptr<mTGui> block[] = {
        menu->ButtonLevelStart,      menu->ButtonPlayer1KeyboardSettings, menu->ButtonPlayer1JoystickSettings,
        menu->ButtonPlayer1Joystick, menu->ButtonVideoSettings,           menu->ButtonSoundSettings};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(block[i]->y, options[i]) << i;
    EXPECT_FLOAT_EQ(menu->MusicSlider->y, 451);
    EXPECT_FLOAT_EQ(menu->SfxSlider->y, 503);

    // The picture decides the size; without it the width and the line width do again.
    auto& separator = *menu->Separator1;
    separator.Width = 100;
    separator.LineWidth = 3;
    EXPECT_EQ(separator.GetWidth(), 524);
    EXPECT_EQ(separator.GetHeight(), 10);
    separator.ImagePointer = nullptr;
    EXPECT_EQ(separator.GetWidth(), 100);
    EXPECT_EQ(separator.GetHeight(), 3);
}

TEST_F(MenuTest, WithTheSeparatorPictureTheWindowNearTheBottomIsTallerToo) {
    menu->WindowPosition = -1;
    menu->Start();
    EXPECT_FLOAT_EQ(menu->Window->y, 372);  // Int(768 - 364) - 32
    EXPECT_NEAR(menu->Separator1->y, 414, 0.01);
}

// Each separator draws the picture, in its own look (blend, alpha, colour), at its place instead
// of a line: the screen there is the picture blended over the window behind it.
TEST_F(MenuTest, TheSeparatorsDrawTheirPictureInsteadOfALine) {
    menu->Start();
    menu->ButtonSettings->OnMouseHit1();
    Pass();
    const float alpha = menu->Separator1->Alpha;
    menu->Separator1->Alpha = menu->Separator2->Alpha = 0;
    Pass();
    const platform::Pixmap behind = GrabScreen();
    menu->Separator1->Alpha = menu->Separator2->Alpha = alpha;
    Pass();
    const platform::Pixmap shot = GrabScreen();

    const platform::Pixmap& picture = *platform::ImagePixels(MenuSeparatorImage, 0);
    for (const auto& separator : {menu->Separator1, menu->Separator2}) {
        SCOPED_TRACE(separator == menu->Separator1 ? "upper separator" : "lower separator");
        ASSERT_EQ(separator->Blend, 3);
        // A picture's top left texel lands on the pixel that holds the drawing position.
        const int left = int(std::floor(separator->x)), top = int(std::floor(separator->y));
        int wrong = 0, lit = 0;
        for (int py = top - 3; py < top + picture.Height + 3; ++py)
            for (int px = left - 3; px < left + picture.Width + 3; ++px) {
                const int u = px - left, v = py - top;
                const bool on = u >= 0 && v >= 0 && u < picture.Width && v < picture.Height;
                const std::uint32_t texel = on ? picture.Read(u, v) : 0;
                const float a = float(platform::AlphaOf(texel)) / 255 * alpha;
                const std::uint32_t under = behind.Read(px, py), seen = shot.Read(px, py);
                const float tint[3] = {separator->Red, separator->Green, separator->Blue};
                const int colour[3] = {platform::RedOf(texel), platform::GreenOf(texel), platform::BlueOf(texel)};
                const int below[3] = {platform::RedOf(under), platform::GreenOf(under), platform::BlueOf(under)};
                const int got[3] = {platform::RedOf(seen), platform::GreenOf(seen), platform::BlueOf(seen)};
                bool same = true;
                for (int c = 0; c < 3; ++c) {
                    const float expected = float(colour[c]) * tint[c] / 255 * a + float(below[c]) * (1 - a);
                    same = same && std::abs(float(got[c]) - expected) <= 3;
                }
                wrong += !same;
                lit += got[2] > below[2] + 20;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(lit, picture.Width * picture.Height / 3) << "the glow shows along the picture";
    }
}

TEST_F(MenuTest, MissingMenuFontsFallBackToTheCurrentFont) {
    const auto current = std::make_shared<FixedFont>(22, 10);
    platform::SetImageFont(current);
    MenuTitleFont = MenuItemFont = nullptr;
    menu->Start();
    EXPECT_EQ(MenuTitleFont, current);
    EXPECT_EQ(menu->ButtonQuit->Font, current);
    platform::SetImageFont(nullptr);
}

TEST_F(MenuTest, EntriesShowOrGhostByJoystickCountAndLauncher) {
    struct Case {
        int Joysticks;
        bool Launcher;
        bool StickSettingsGhost, PortGhost, PortReacts;
        const char* PortText;
    };
    const Case cases[] = {
        {0, false, true, true, true, "JOYSTICK PORT: NA"},
        {1, true, false, true, false, "JOYSTICK PORT: 0"},
        {2, false, false, false, true, "JOYSTICK PORT: 0"},
        {3, true, false, false, true, "JOYSTICK PORT: 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Joysticks);
        TearDown();
        SetUp();
        JoystickCount = c.Joysticks;
        std::filesystem::remove("launcher");
        if (c.Launcher) testsupport::WriteText("launcher", "#!/bin/sh\n");
        menu->Start();
        EXPECT_EQ(menu->ButtonPlayer1JoystickSettings->Ghost, c.StickSettingsGhost);
        EXPECT_EQ(menu->ButtonPlayer1Joystick->Ghost, c.PortGhost);
        EXPECT_EQ(menu->ButtonPlayer1Joystick->MouseOverEnabled, c.PortReacts);
        EXPECT_EQ(menu->ButtonPlayer1Joystick->Text, c.PortText);
        EXPECT_EQ(OnPage(menu->ButtonUpdateManager, 2), c.Launcher);
        // One player: no second-player entries, whatever was set before.
        EXPECT_FALSE(OnPage(menu->ButtonPlayer2KeyboardSettings, 2));
        EXPECT_EQ(menu->ButtonPlayer2Joystick->Enabled, 0);
        EXPECT_FALSE(OnPage(menu->ButtonGameMode, 2));
        // The block is centred with or without CHECK FOR UPDATES.
        EXPECT_FLOAT_EQ(menu->ButtonLevelStart->y, c.Launcher ? 396 : 409);
    }
}

TEST_F(MenuTest, TwoPlayersShowTheSecondPlayersEntries) {
    PlayerCount = 2;
    JoystickCount = 2;
    PlayerProfiles[1]->JoyPort = 1;
    menu->ButtonGameMode->Enabled = 1;
    menu->Start();
    for (const std::shared_ptr<mTGui>& entry :
         {std::shared_ptr<mTGui>(menu->ButtonGameMode), std::shared_ptr<mTGui>(menu->ButtonPlayer2KeyboardSettings),
          std::shared_ptr<mTGui>(menu->ButtonPlayer2JoystickSettings),
          std::shared_ptr<mTGui>(menu->ButtonPlayer2Joystick)})
        EXPECT_TRUE(OnPage(entry, 2));
    EXPECT_EQ(menu->ButtonPlayer1KeyboardSettings->Text, "PLAYER 1 KEYBOARD SETTINGS");
    EXPECT_EQ(menu->ButtonPlayer2Joystick->Text, "PLAYER 2 JOYSTICK PORT: 1");
    menu->Player1ChangePort();  // two sticks: the players swap
    EXPECT_EQ(menu->ButtonPlayer1Joystick->Text, "PLAYER 1 JOYSTICK PORT: 1");
    EXPECT_EQ(menu->ButtonPlayer2Joystick->Text, "PLAYER 2 JOYSTICK PORT: 0");
    GameMode = 2;
    menu->ButtonGameMode->OnMouseHit1();
    EXPECT_EQ(menu->ButtonGameMode->Text, "GAME MODE: 1 PLAYER");
}

TEST_F(MenuTest, ResetRetypesTheMainEntriesOnly) {
    menu->Start();
    Pass(30);
    menu->ButtonHighscoresSave->Index = 4;
    menu->Reset();
    EXPECT_EQ(menu->ButtonStartGame->Index, 0);
    EXPECT_EQ(menu->WindowTitle->Index, 0);
    EXPECT_EQ(menu->ButtonAboutExit->Index, 0);
    EXPECT_EQ(menu->ButtonHighscoresSave->Index, 4);
}

TEST_F(MenuTest, LevelStartStepsAndWrapsWithinTheRecordedProgress) {
    LevelProgress = 12;
    StartLevel = 12;
    menu->Start();
    auto& entry = *menu->ButtonLevelStart;
    entry.OnMouseHit1();
    EXPECT_EQ(StartLevel, 1);
    EXPECT_EQ(entry.Text, "LEVEL START: 1");
    entry.OnMouseHit2();
    EXPECT_EQ(StartLevel, 12);

    // With the focus on it, the cursor keys step it: right up, left down.
    menu->SetGuiPage(2, nullptr);
    menu->CurrentGuiPage()->KeyboardCurrentItem = menu->ButtonLevelStart;
    Press(kKeyRight);
    EXPECT_EQ(StartLevel, 1);
    Press(kKeyLeft);
    Press(kKeyLeft);
    EXPECT_EQ(StartLevel, 11);
    EXPECT_EQ(entry.Text, "LEVEL START: 11");

    // Each end is a level of its own: only the step beyond it wraps.
    const struct {
        const char* Name;
        int From, Key;
        int Levels[2];  // after one step, after the next
    } walks[] = {
        {"up from 11", 11, kKeyRight, {12, 1}},
        {"down from 2", 2, kKeyLeft, {1, 12}},
    };
    for (const auto& w : walks) {
        StartLevel = w.From;
        for (const int level : w.Levels) {
            Press(w.Key);
            EXPECT_EQ(StartLevel, level) << w.Name;
        }
    }
}

TEST_F(MenuTest, LevelStartIsAGhostWhileOnlyLevelOneIsOpen) {
    menu->Start();
    menu->SetGuiPage(2, nullptr);
    menu->CurrentGuiPage()->KeyboardCurrentItem = menu->ButtonLevelStart;
    Pass();
    EXPECT_EQ(menu->ButtonLevelStart->Ghost, 1);
    Press(kKeyRight);
    Click(*menu->ButtonLevelStart);
    EXPECT_EQ(StartLevel, 1);
}

TEST_F(MenuTest, EscLeavesEveryPageForTheOneAbove) {
    menu->Start();
    Pass(2);
    Click(*menu->ButtonSettings);
    ASSERT_EQ(menu->GuiPagePointer, 2);
    Click(*menu->ButtonSoundSettings);
    ASSERT_EQ(menu->GuiPagePointer, 3);
    EXPECT_EQ(menu->WindowTitle->Text, "SOUND SETTINGS");
    Press(kKeyEscape);
    EXPECT_EQ(menu->GuiPagePointer, 2);
    EXPECT_EQ(menu->WindowTitle->Text, "OPTIONS");
    Press(kKeyEscape);
    EXPECT_EQ(menu->GuiPagePointer, 1);

    for (const std::shared_ptr<mTGui>& opener :
         {std::shared_ptr<mTGui>(menu->ButtonHelp), std::shared_ptr<mTGui>(menu->ButtonAbout),
          std::shared_ptr<mTGui>(menu->ButtonHighScores)}) {
        Click(*opener);
        EXPECT_EQ(menu->GuiPagePointer, 0);
        Press(kKeyEscape);
        EXPECT_EQ(menu->GuiPagePointer, 1);
    }
    EXPECT_EQ(menu->Helps, 1);
    EXPECT_EQ(menu->Abouts, 1);

    Click(*menu->ButtonSettings);
    Click(*menu->ButtonPlayer1KeyboardSettings);
    ASSERT_EQ(menu->GuiPagePointer, 0);
    Press(kKeyEscape);
    EXPECT_EQ(menu->GuiPagePointer, 2);
    EXPECT_EQ(menu->WindowTitle->Text, "OPTIONS");
}

TEST_F(MenuTest, StartGameLeavesThePageSwitchToARunningFade) {
    menu->Start();
    Pass(2);
    Click(*menu->ButtonStartGame);
    EXPECT_EQ(menu->GameStarts, 1);
    EXPECT_EQ(menu->GuiPagePointer, 0) << "no fade: the switch is at once";

    menu->SetGuiPage(1, nullptr);
    menu->FadeOnStart = true;
    MoveMouse(menu->ButtonStartGame->x + 5, menu->ButtonStartGame->y + 5);
    Pass();
    platform::headless::SetMouseButton(1, true);
    EngineRender();
    platform::headless::SetMouseButton(1, false);
    EXPECT_EQ(menu->GameStarts, 2);
    EXPECT_EQ(menu->GuiPagePointer, 1) << "the fade switches when it ends";
    Pass(5);
    EXPECT_EQ(menu->GuiPagePointer, 0);
}

TEST_F(MenuTest, QuitCallsTheGamesHook) {
    menu->Start();
    Pass(2);
    Click(*menu->ButtonQuit);
    EXPECT_EQ(menu->Quits, 1);
}

// The game turns Flicker on: the entry under the pointer breathes between half and full
// highlight, and is drawn so; the other entries keep theirs.
TEST_F(MenuTest, TheEntryUnderThePointerBreathesWhileTheMenuFlickers) {
    menu->Start();
    Pass(40);  // every entry typed out
    auto& entry = *menu->ButtonSettings;
    MoveMouse(entry.x + 4, entry.y + 4);
    std::vector<float> alphas;
    long dim = 0, bright = 0;
    const int x0 = int(entry.x), y0 = int(entry.y), x1 = x0 + entry.GetWidth(), y1 = y0 + kIH;
    for (int frame = 1; frame <= 53; ++frame) {
        Pass();
        alphas.push_back(entry.MouseOverAlpha);
        // A frame draws with the alpha the frame before left: 0.5 in frame 27, 1.0 in frame 53.
        if (frame == 27) dim = ChannelSum(GrabScreen(), x0, y0, x1, y1, 8);
        if (frame == 53) bright = ChannelSum(GrabScreen(), x0, y0, x1, y1, 8);
    }
    ExpectBreathes(alphas);
    ASSERT_GT(bright, 1000);
    EXPECT_NEAR(double(dim) / double(bright), 0.5, 0.03);
    for (const std::shared_ptr<mTInterface_TyperLink>& other :
         {std::shared_ptr<mTInterface_TyperLink>(menu->ButtonStartGame),
          std::shared_ptr<mTInterface_TyperLink>(menu->ButtonQuit)}) {
        EXPECT_EQ(other->MouseOverAlpha, 1.0f);
        EXPECT_EQ(other->AlphaOffset, -0.02f);
    }
}

TEST_F(MenuTest, OnlyTheHighlightedEntryBreathesAndOnlyWhileTheMenuFlickers) {
    struct Case {
        const char* What;
        bool Flicker, OnEntry, Fading, Keyboard;
        bool Breathes;
    } cases[] = {
        {"pointer on it", true, true, false, false, true},
        {"focus on it", true, false, false, true, true},
        {"Flicker clear, pointer on it", false, true, false, false, false},
        {"Flicker clear, focus on it", false, false, false, true, false},
        {"pointer beside it", true, false, false, false, false},
        {"a page fade running", true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TearDown();
        SetUp();
        menu->Flicker = c.Flicker;
        menu->Start();
        Pass(40);
        auto& entry = *menu->ButtonSettings;
        if (c.Keyboard) {
            Press(kKeyDown);  // the keys take over: the focus comes to START GAME
            Press(kKeyDown);  // and goes on to OPTIONS
            ASSERT_EQ(GuiMouseMode, 0);
            ASSERT_EQ(menu->CurrentGuiPage()->KeyboardCurrentItem, menu->ButtonSettings);
        } else {
            MoveMouse(c.OnEntry ? entry.x + 4 : entry.x - 4, entry.y + 4);
        }
        if (c.Fading) menu->GuiAlphaFade = 0.99f;
        // Counted from here (the focus may have come a frame or two before).
        entry.MouseOverAlpha = 1.0f;
        entry.AlphaOffset = -0.02f;
        const float before = menu->ButtonStartGame->MouseOverAlpha;
        std::vector<float> alphas;
        for (int frame = 1; frame <= 53; ++frame) {
            Pass();
            if (c.Fading) menu->GuiAlphaFade = 0.99f;
            alphas.push_back(entry.MouseOverAlpha);
        }
        if (c.Breathes)
            ExpectBreathes(alphas);
        else
            EXPECT_EQ(alphas, std::vector<float>(53, 1.0f));
        EXPECT_EQ(menu->ButtonStartGame->MouseOverAlpha, before) << "an entry without the highlight keeps still";
    }
}

// The SOUND SETTINGS sliders breathe under the pointer as well: the knob's highlight alpha as the
// entries', or, with a knob image for the pointer, that image's colour from 255 down to 128 and
// back in steps of 5.
TEST_F(MenuTest, AHoveredSoundSliderBreathes) {
    menu->Start();
    menu->ButtonSettings->OnMouseHit1();
    menu->ButtonSoundSettings->OnMouseHit1();
    Pass();
    auto& slider = *menu->MusicSlider;
    MoveMouse(slider.x + slider.KnobOffset() + float(slider.GrabSize) / 2, slider.y + float(slider.Height) / 2);
    std::vector<float> alphas;
    for (int frame = 1; frame <= 53; ++frame) {
        Pass();
        alphas.push_back(slider.MouseOverAlpha);
    }
    ExpectBreathes(alphas);
    EXPECT_EQ(menu->SfxSlider->MouseOverAlpha, 1.0f);

    const platform::ImagePtr knob = platform::CreateImage(platform::Pixmap(50, 12, platform::Argb(255, 200, 200, 200)));
    slider.SliderImagePointer = slider.SliderImageMouseOverPointer = knob;
    slider.MouseOverAlpha = 1.0f;
    std::vector<float> reds;
    for (int frame = 1; frame <= 53; ++frame) {
        Pass();
        reds.push_back(slider.SliderImageMouseOverRed);
        EXPECT_EQ(slider.SliderImageMouseOverGreen, slider.SliderImageMouseOverRed);
        EXPECT_EQ(slider.SliderImageMouseOverBlue, slider.SliderImageMouseOverRed);
    }
    std::vector<float> expected;
    for (int k = 1; k <= 25; ++k) expected.push_back(255.0f - 5.0f * float(k));  // down to 130
    expected.push_back(128);                                                     // turns at 128
    for (int k = 1; k <= 25; ++k) expected.push_back(128.0f + 5.0f * float(k));  // up to 253
    expected.push_back(255);                                                     // turns at 255
    expected.push_back(250);
    EXPECT_EQ(reds, expected);
    EXPECT_EQ(slider.MouseOverAlpha, 1.0f) << "with a knob image the colour breathes, not the alpha";

    // With Flicker clear neither breathes.
    menu->Flicker = 0;
    Pass(5);
    EXPECT_EQ(slider.SliderImageMouseOverRed, 250);
    slider.SliderImagePointer = slider.SliderImageMouseOverPointer = nullptr;
    Pass(5);
    EXPECT_EQ(slider.MouseOverAlpha, 1.0f);
}

TEST(RestartArguments, ReadBackExactlyInAnyLocale) {
    const float volumes[] = {0.0f, 0.1f, 0.3f, 0.7f, 1.0f, 1.0f / 3.0f, 0.123456789f};
    auto check = [&] {
        for (const float v : volumes) {
            const auto args = RestartArguments(v, 1.0f - v, 37);
            ASSERT_EQ(args.size(), 3u);
            EXPECT_EQ(args[0].find(','), std::string::npos) << args[0];
            EXPECT_EQ(TextToFloat(args[0]), v) << args[0];
            EXPECT_EQ(TextToFloat(args[1]), 1.0f - v) << args[1];
            EXPECT_EQ(TextToInt(args[2]), 37);
        }
    };
    check();

    // A comma-decimal locale, for the C library where one can be made and for C++ streams.
    testsupport::TempDir locales;
    const std::string made = locales / "de_DE.UTF-8";
    if (std::system(("localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1").c_str()) == 0) {
        setenv("LOCPATH", locales.Path().c_str(), 1);
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    }
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale old = std::locale::global(std::locale(std::locale::classic(), new Comma));
    check();
    std::locale::global(old);
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

TEST_F(MenuTest, VideoSettingsRestartsTheGameAfterTheFrame) {
    LevelProgress = 12;
    StartLevel = 7;
    MusicVolume = 0.3f;
    SfxVolume = 0.7f;
    menu->Start();
    menu->SetGuiPage(2, nullptr);
    Pass(2);
    Click(*menu->ButtonVideoSettings);
    ASSERT_NE(PendingMenuExit(), nullptr);
    EXPECT_NE(engine->RunStop, 0) << "the run loop ends after this frame";
    EXPECT_TRUE(platform::headless::RecordedProcessStarts().empty()) << "nothing starts inside the frame";
    EXPECT_FALSE(platform::headless::RecordedEnd());

    EXPECT_THROW(FinishMenuExit(), platform::ProgramEnd);
    EXPECT_EQ(platform::headless::RecordedEnd(), 0);
    const auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(std::filesystem::path(starts[0].Path).filename(), "quellar");
    EXPECT_TRUE(std::filesystem::path(starts[0].Path).is_absolute());
    ASSERT_EQ(starts[0].Args.size(), 3u);
    EXPECT_EQ(TextToFloat(starts[0].Args[0]), 0.3f);
    EXPECT_EQ(TextToFloat(starts[0].Args[1]), 0.7f);
    EXPECT_EQ(starts[0].Args[2], "7");
    EXPECT_EQ(PendingMenuExit(), nullptr);
}

TEST_F(MenuTest, CheckForUpdatesStartsTheLauncherWithoutArguments) {
    testsupport::WriteText("launcher", "#!/bin/sh\n");
    menu->Start();
    menu->SetGuiPage(2, nullptr);
    Pass(2);
    Click(*menu->ButtonUpdateManager);
    EXPECT_THROW(FinishMenuExit(), platform::ProgramEnd);
    const auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(std::filesystem::path(starts[0].Path).filename(), "launcher");
    EXPECT_TRUE(starts[0].Args.empty());
}

TEST_F(MenuTest, SoundSlidersSetTheVolumes) {
    MusicVolume = 0.5f;
    menu->Start();
    EXPECT_FLOAT_EQ(menu->MusicSlider->Position, 5);
    menu->SetGuiPage(3, nullptr);
    menu->MusicSlider->Position = 8;
    Pass();
    EXPECT_FLOAT_EQ(MusicVolume, 0.8f);
}

// ---- Pictures -----------------------------------------------------------------------------------

TEST_F(MenuTest, MainMenuPicture) {
    menu->AutoButtonImage = 1;
    menu->Start();
    const auto shot = Screenshot("main");
    auto& quit = *menu->ButtonQuit;
    EXPECT_GT(LitPixels(shot, int(quit.x), int(quit.y), int(quit.x) + quit.GetWidth(), int(quit.y) + kIH), 20)
        << "QUIT is drawn";
    EXPECT_EQ(LitPixels(shot, 0, 0, kScreenWidth, 300), 0) << "nothing above the menu";
}

TEST_F(MenuTest, OptionsAndSoundPictures) {
    testsupport::WriteText("launcher", "#!/bin/sh\n");
    LevelProgress = 11;
    StartLevel = 6;
    menu->Start();
    menu->ButtonSettings->OnMouseHit1();
    auto shot = Screenshot("options");
    auto& exit = *menu->ButtonSettingsExit;
    EXPECT_GT(LitPixels(shot, int(exit.x), int(exit.y), int(exit.x) + exit.GetWidth(), int(exit.y) + kIH), 20);
    EXPECT_EQ(LitPixels(shot, 0, 0, 290, kScreenHeight), 0) << "nothing outside the window";

    menu->ButtonSoundSettings->OnMouseHit1();
    shot = Screenshot("sound");
    auto& slider = *menu->MusicSlider;
    EXPECT_GT(LitPixels(shot, int(slider.x), int(slider.y), int(slider.x) + slider.Width, int(slider.y) + 12), 100)
        << "the music slider's track";
}

TEST_F(MenuTest, HelpAndAboutPictures) {
    menu->Start();
    menu->ButtonHelp->OnMouseHit1();
    auto shot = Screenshot("help");
    auto& box = *menu->HelpBox;
    EXPECT_GT(LitPixels(shot, int(box.x), int(box.y), int(box.x) + box.Width, int(box.y) + 2 * kXH), 50);

    menu->ButtonAbout->OnMouseHit1();
    Pass(400);  // the credits roll into view
    shot = Screenshot("about");
    auto& credits = *menu->CreditBox;
    EXPECT_GT(LitPixels(shot, int(credits.x), int(credits.y), int(credits.x) + credits.Width,
                        int(credits.y) + credits.Height),
              50);
    EXPECT_EQ(LitPixels(shot, int(credits.x), int(credits.y) + credits.Height + 1, int(credits.x) + credits.Width,
                        int(menu->Separator2->y) - 1),
              0)
        << "lines below the box are clipped";
}

}  // namespace
}  // namespace menutest
