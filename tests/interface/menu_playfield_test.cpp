// The menu playfield: the layout of its pages with fixed font metrics, which entries show or are
// ghosts, Start, the entries' actions (Esc on every page, LEVEL START, START GAME during a fade,
// the restart of VIDEO SETTINGS), and each page rendered to build/screenshots/menu-<page>.png.
#include "tests/support/menu_fixture.h"

#include "framework/inifile.h"
#include "platform/process.h"
#include "platform/system.h"
#include "tests/support/pictures.h"

#include <clocale>
#include <cstdlib>
#include <locale>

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
    menu->Start();
    EXPECT_EQ(platform::ImageWidth(menu->WindowImage), 556);
    EXPECT_EQ(platform::ImageHeight(menu->WindowImage), 346);
    EXPECT_FLOAT_EQ(menu->Window->x, 298);                   // 576 - 278
    EXPECT_NEAR(menu->Window->y, 310.84, 0.01);              // 63 % of 768 - 173
    EXPECT_NEAR(menu->WindowTitle->y, 315.64, 0.01);         // + 0.2 x 24
    EXPECT_EQ(menu->Separator1->Width, 524);
    EXPECT_FLOAT_EQ(menu->Separator1->x, 314);
    EXPECT_NEAR(menu->Separator1->y, 352.84, 0.01);          // + 1.4 x 30
    EXPECT_NEAR(menu->Separator2->y, 617.44, 0.01);          // + 346 - 1.6 x 24 - 1
    EXPECT_EQ(menu->CreditBox->Height, 258);                 // Int(617.44 - 352.84 - 1 - 5)
    EXPECT_NEAR(menu->CreditBox->y, 356.84, 0.01);
    EXPECT_EQ(menu->HelpBox->Height, 258);
    EXPECT_EQ(menu->HighscoresBox->Height, 240);             // 20 x 1.2 x 10
    EXPECT_NEAR(menu->HighscoresBox->y, 368.64, 0.01);       // 356.84 + 263.6 / 2 - 120
    EXPECT_NEAR(menu->ButtonHighscoresSave->y, 623.24, 0.01);  // 617.44 + 4.8 + 1
    EXPECT_FLOAT_EQ(menu->ButtonHighscoresSave->x, 314);
    EXPECT_FLOAT_EQ(menu->ButtonHighscoresCancel->x, 754);   // 314 + 524 - 6 x 14
    EXPECT_FLOAT_EQ(menu->ButtonHighscoresExit->x, 548);     // centred: 576 - 28

    // Main menu: START GAME centred at 50 %, the rest one item height apart.
    EXPECT_FLOAT_EQ(menu->ButtonStartGame->x, 506);
    EXPECT_FLOAT_EQ(menu->ButtonStartGame->y, 372);
    EXPECT_FLOAT_EQ(menu->ButtonSettings->y, 396);
    EXPECT_FLOAT_EQ(menu->ButtonQuit->y, 492);
    EXPECT_EQ(menu->ButtonImage, nullptr);

    // OPTIONS: six entries as a block of pitch 26.4 centred between the separators.
    const float options[] = {409, 435, 461, 487, 513, 539};
    const std::shared_ptr<mTGui> block[] = {menu->ButtonLevelStart, menu->ButtonPlayer1KeyboardSettings,
                                            menu->ButtonPlayer1JoystickSettings, menu->ButtonPlayer1Joystick,
                                            menu->ButtonVideoSettings, menu->ButtonSoundSettings};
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
    menu->WindowPosition = -1;
    menu->AutoButtonImage = 1;
    menu->Start();
    EXPECT_FLOAT_EQ(menu->Window->y, 390);  // Int(768 - 346) - 32
    EXPECT_FLOAT_EQ(menu->ButtonSettings->y, 403);  // pitch Int(1.3 x 24)
    ASSERT_NE(menu->ButtonImage, nullptr);
    EXPECT_EQ(platform::ImageWidth(menu->ButtonImage), 172);  // START GAME + 32
    EXPECT_EQ(platform::ImageHeight(menu->ButtonImage), 28);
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
          std::shared_ptr<mTGui>(menu->ButtonPlayer2JoystickSettings), std::shared_ptr<mTGui>(menu->ButtonPlayer2Joystick)})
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
    Press(KeyRight);
    EXPECT_EQ(StartLevel, 1);
    Press(KeyLeft);
    Press(KeyLeft);
    EXPECT_EQ(StartLevel, 11);
    EXPECT_EQ(entry.Text, "LEVEL START: 11");
}

TEST_F(MenuTest, LevelStartIsAGhostWhileOnlyLevelOneIsOpen) {
    menu->Start();
    menu->SetGuiPage(2, nullptr);
    menu->CurrentGuiPage()->KeyboardCurrentItem = menu->ButtonLevelStart;
    Pass();
    EXPECT_EQ(menu->ButtonLevelStart->Ghost, 1);
    Press(KeyRight);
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
    Press(KeyEscape);
    EXPECT_EQ(menu->GuiPagePointer, 2);
    EXPECT_EQ(menu->WindowTitle->Text, "OPTIONS");
    Press(KeyEscape);
    EXPECT_EQ(menu->GuiPagePointer, 1);

    for (const std::shared_ptr<mTGui>& opener : {std::shared_ptr<mTGui>(menu->ButtonHelp),
                                                 std::shared_ptr<mTGui>(menu->ButtonAbout),
                                                 std::shared_ptr<mTGui>(menu->ButtonHighScores)}) {
        Click(*opener);
        EXPECT_EQ(menu->GuiPagePointer, 0);
        Press(KeyEscape);
        EXPECT_EQ(menu->GuiPagePointer, 1);
    }
    EXPECT_EQ(menu->Helps, 1);
    EXPECT_EQ(menu->Abouts, 1);

    Click(*menu->ButtonSettings);
    Click(*menu->ButtonPlayer1KeyboardSettings);
    ASSERT_EQ(menu->GuiPagePointer, 0);
    Press(KeyEscape);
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
    EXPECT_GT(LitPixels(shot, int(quit.x), int(quit.y), int(quit.x) + quit.GetWidth(), int(quit.y) + IH), 20)
        << "QUIT is drawn";
    EXPECT_EQ(LitPixels(shot, 0, 0, ScreenWidth, 300), 0) << "nothing above the menu";
}

TEST_F(MenuTest, OptionsAndSoundPictures) {
    testsupport::WriteText("launcher", "#!/bin/sh\n");
    LevelProgress = 11;
    StartLevel = 6;
    menu->Start();
    menu->ButtonSettings->OnMouseHit1();
    auto shot = Screenshot("options");
    auto& exit = *menu->ButtonSettingsExit;
    EXPECT_GT(LitPixels(shot, int(exit.x), int(exit.y), int(exit.x) + exit.GetWidth(), int(exit.y) + IH), 20);
    EXPECT_EQ(LitPixels(shot, 0, 0, 290, ScreenHeight), 0) << "nothing outside the window";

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
    EXPECT_GT(LitPixels(shot, int(box.x), int(box.y), int(box.x) + box.Width, int(box.y) + 2 * XH), 50);

    menu->ButtonAbout->OnMouseHit1();
    Pass(400);  // the credits roll into view
    shot = Screenshot("about");
    auto& credits = *menu->CreditBox;
    EXPECT_GT(LitPixels(shot, int(credits.x), int(credits.y), int(credits.x) + credits.Width,
                        int(credits.y) + credits.Height), 50);
    EXPECT_EQ(LitPixels(shot, int(credits.x), int(credits.y) + credits.Height + 1, int(credits.x) + credits.Width,
                        int(menu->Separator2->y) - 1),
              0)
        << "lines below the box are clipped";
}

}  // namespace
}  // namespace menutest
