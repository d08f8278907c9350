// mTInterface_Playfield: the standard game menu and the base of the game's playfield. It owns every
// menu entry, the window with its boxes, the sound sliders and the players' control rows, and
// builds them into four widget pages:
//   0 the window page, rebuilt each time it opens (HELP, ABOUT, HIGH SCORES, control lists and
//     editors);
//   1 the main menu; 2 OPTIONS; 3 SOUND SETTINGS.
// The game plugs in through the hooks below (empty here): a derived playfield fills them.
//
// Its members are defined by concern: the pages in menu_pages.cpp, the high-score board in
// highscore_board.cpp, the control lists and files in control_editors.cpp, the empty hooks in
// menu_playfield.cpp. The entries know the menu through this header alone (it only names their
// classes), so they stand below the pages that make them.
//
// Layout: every window page centres its lines between the window's two separators (the centred
// block rule, BlockStart) and puts its SAVE / CANCEL / EXIT row under the lower separator
// (BottomRowY).
#pragma once
#include "framework/list.h"
#include "framework/scene/playfield.h"
#include "interface/menu/control_files.h"
#include "platform/image.h"

#include <array>
#include <memory>
#include <vector>

class mTGuiPicture;
class mTInterface_About;
class mTInterface_AboutExit;
class mTInterface_Button;
class mTInterface_ControlSet;
class mTInterface_CreditBox;
class mTInterface_EditJoystickSettingsCANCEL;
class mTInterface_EditJoystickSettingsSAVE;
class mTInterface_EditKeyboardSettingsCANCEL;
class mTInterface_EditKeyboardSettingsSAVE;
class mTInterface_GameMode;
class mTInterface_Help;
class mTInterface_HelpBox;
class mTInterface_HelpExit;
class mTInterface_HighScores;
class mTInterface_HighScoresCancel;
class mTInterface_HighScoresSave;
class mTInterface_HighscoresBox;
class mTInterface_HighscoresExit;
class mTInterface_LevelStart;
class mTInterface_Player1Joystick;
class mTInterface_Player1JoystickSettings;
class mTInterface_Player1KeyboardSettings;
class mTInterface_Player2Joystick;
class mTInterface_Player2JoystickSettings;
class mTInterface_Player2KeyboardSettings;
class mTInterface_Quit;
class mTInterface_ScoreInput;
class mTInterface_Separator;
class mTInterface_Settings;
class mTInterface_SettingsExit;
class mTInterface_ShowJoystickSettingsCANCEL;
class mTInterface_ShowJoystickSettingsEDIT;
class mTInterface_ShowKeyboardSettingsCANCEL;
class mTInterface_ShowKeyboardSettingsEDIT;
class mTInterface_Slider;
class mTInterface_SoundSettings;
class mTInterface_SoundSettingsExit;
class mTInterface_StartGame;
class mTInterface_TyperLink;
class mTInterface_UpdateManager;
class mTInterface_VideoSettings;

using ControlRowList = std::vector<std::shared_ptr<mTInterface_ControlSet>>;

class mTInterface_Playfield : public mTPlayfield {
public:
    mTInterface_Playfield();
    ~mTInterface_Playfield() override;
    void OnCreated() override;  // makes every entry, box, slider and picture

    byte AutoButtonImage = 1;        // main menu spaced wider, ButtonImage made by InitStart
    platform::ImagePtr ButtonImage;  // drawn behind each main-menu entry
    std::shared_ptr<mTInterface_ShowKeyboardSettingsEDIT> ButtonShowKeyboardSettingsEDIT;
    std::shared_ptr<mTInterface_ShowKeyboardSettingsCANCEL> ButtonShowKeyboardSettingsCANCEL;
    std::shared_ptr<mTInterface_ShowJoystickSettingsEDIT> ButtonShowJoystickSettingsEDIT;
    std::shared_ptr<mTInterface_ShowJoystickSettingsCANCEL> ButtonShowJoystickSettingsCANCEL;
    std::shared_ptr<mTInterface_EditKeyboardSettingsSAVE> ButtonEditKeyboardSettingsSAVE;
    std::shared_ptr<mTInterface_EditKeyboardSettingsCANCEL> ButtonEditKeyboardSettingsCANCEL;
    std::shared_ptr<mTInterface_EditJoystickSettingsSAVE> ButtonEditJoystickSettingsSAVE;
    std::shared_ptr<mTInterface_EditJoystickSettingsCANCEL> ButtonEditJoystickSettingsCANCEL;
    std::shared_ptr<mTInterface_StartGame> ButtonStartGame;
    std::shared_ptr<mTInterface_Settings> ButtonSettings;
    std::shared_ptr<mTInterface_Help> ButtonHelp;
    std::shared_ptr<mTInterface_HighScores> ButtonHighScores;
    std::shared_ptr<mTInterface_About> ButtonAbout;
    std::shared_ptr<mTInterface_Quit> ButtonQuit;
    std::shared_ptr<mTInterface_GameMode> ButtonGameMode;
    std::shared_ptr<mTInterface_LevelStart> ButtonLevelStart;
    std::shared_ptr<mTInterface_Player1KeyboardSettings> ButtonPlayer1KeyboardSettings;
    std::shared_ptr<mTInterface_Player2KeyboardSettings> ButtonPlayer2KeyboardSettings;
    std::shared_ptr<mTInterface_Player1JoystickSettings> ButtonPlayer1JoystickSettings;
    std::shared_ptr<mTInterface_Player2JoystickSettings> ButtonPlayer2JoystickSettings;
    std::shared_ptr<mTInterface_SoundSettings> ButtonSoundSettings;
    std::shared_ptr<mTInterface_VideoSettings> ButtonVideoSettings;
    std::shared_ptr<mTInterface_UpdateManager> ButtonUpdateManager;
    std::shared_ptr<mTInterface_AboutExit> ButtonAboutExit;
    std::shared_ptr<mTInterface_HelpExit> ButtonHelpExit;
    std::shared_ptr<mTInterface_HighscoresExit> ButtonHighscoresExit;
    std::shared_ptr<mTInterface_HighScoresSave> ButtonHighscoresSave;
    std::shared_ptr<mTInterface_HighScoresCancel> ButtonHighscoresCancel;
    std::shared_ptr<mTInterface_SettingsExit> ButtonSettingsExit;
    std::shared_ptr<mTInterface_SoundSettingsExit> ButtonSoundSettingsExit;
    std::shared_ptr<mTInterface_ScoreInput> NameInput;
    std::shared_ptr<mTInterface_CreditBox> CreditBox;
    byte Flicker = 0;              // the entry under the pointer or focus pulses
    float GuiSurfaceAlpha = 0.5f;  // alpha of the window picture and of ButtonImage
    std::shared_ptr<mTInterface_HelpBox> HelpBox;
    std::shared_ptr<mTInterface_HighscoresBox> HighscoresBox;
    byte InitStatus = 0;    // 1 once Init has run
    byte InputMode = 0;     // the open control pages: 0 keyboard, 1 joystick
    int MenuPosition = 70;  // START GAME's place, percent of the height
    std::shared_ptr<mTInterface_Slider> MusicSlider;
    // Per player: the rows of the labelled controls, and of those the ones with a joystick button.
    std::array<ControlRowList, 2> PlayersControlsList;
    std::array<ControlRowList, 2> PlayersControlsJoystickButtonsList;
    int PlayerPointer = 0;                              // the player whose controls are shown or edited
    int ScoreEntry = 0;                                 // the score being entered on the high-score board
    std::shared_ptr<mTInterface_Separator> Separator1;  // under the window title
    std::shared_ptr<mTInterface_Separator> Separator2;  // above the window's bottom row
    std::shared_ptr<mTInterface_Slider> SfxSlider;
    platform::ImagePtr WindowImage;
    std::shared_ptr<mTGuiPicture> Window;
    int WindowPosition = -1;  // the window's place in percent; -1: near the bottom
    std::shared_ptr<mTInterface_TyperLink> WindowTitle;
    // The joystick port entries (made by Init).
    std::shared_ptr<mTInterface_Player1Joystick> ButtonPlayer1Joystick;
    std::shared_ptr<mTInterface_Player2Joystick> ButtonPlayer2Joystick;

    virtual int AddTopTen(int score);  // fills the high-score box
    // Hooks for the game, each empty here.
    virtual int OnAbout();       // the ABOUT window is open with an empty CreditBox: fill it
    virtual int OnCreditStop();  // the credits ran through: Reset, then the main menu
    virtual int OnGameStart();   // START GAME: start the game (before the entry's page switch)
    virtual int OnHelp();        // the HELP window is open with an empty HelpBox: fill it
    virtual int OnQuit();        // QUIT: end the program
    virtual int SkinJob();       // once, after Init built the pages: restyle
    // The control files of a player (0 or 1). Saving returns -1 when the file could not be written.
    virtual int SaveKeyboardSettings(byte player);
    virtual int SaveJoystickSettings(byte player);
    virtual int LoadKeyboardSettings(byte player);
    virtual int LoadJoystickSettings(byte player);
    virtual int Init();   // builds everything, once
    virtual int MyGui();  // hook: a page was switched to and cleared: add the game's widgets
    virtual int InitStart();
    virtual int InitSettings();
    virtual int InitSoundSettings();
    virtual int ShowKeyboardSettings();
    virtual int ShowJoystickSettings();
    virtual int UpdateButtonsList();       // the joystick row lists from the control lists
    virtual int Start();                   // Init once, then the main menu
    virtual byte NewHighScore(int score);  // 1 when the score makes the top ten (the board shows)
    virtual int ScoreBoard(int score);     // the board; 0 only shows the table
    virtual int EditKeyboardSettings();
    virtual int EditJoystickSettings();
    virtual std::shared_ptr<mTInterface_ControlSet> GetQuestion(const ControlRowList& list, int n);
    virtual int Player1ChangePort();
    virtual int Player2ChangePort();
    virtual int Reset();  // the main entries type themselves again

    // Layout shared by the window pages.
    int ItemHeight();   // of MenuItemFont
    int TitleHeight();  // of MenuTitleFont
    int TextHeight();   // of MenuTextFont
    // The first line's y of a block of lines of that pitch centred between the separators (each
    // following line at Int(previous + pitch)).
    int BlockStart(int lines, float pitch);
    float BottomRowY();
    // The window picture, the separators (the lower one when withLowerSeparator) and the title join
    // the current page.
    void JoinWindowFrame(bool withLowerSeparator);
    // Rebuilds the current page (page 0) as a window: clear, MyGui, the frame, the title's text.
    void OpenWindowPage(const std::string& title, bool withLowerSeparator = true);
    // Page 2 with the title "OPTIONS" after Reset (the control pages' CANCEL and SAVE).
    void BackToOptions();
    // Reset, then the main menu.
    void BackToMainMenu();
    // The controls of a player's row list.
    ControlList ControlsOf(const ControlRowList& rows) const;
    // Set when the high scores could not be saved (the board says so in its title).
    byte HighScoreSaveFailed = 0;
};
using mTInterface_PlayfieldPtr = std::shared_ptr<mTInterface_Playfield>;
