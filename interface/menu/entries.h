// The entries of the main menu, the OPTIONS and SOUND SETTINGS pages and the windows' EXIT entries,
// in the menu's looks (menu_look.h). An entry sets its text when it is made and acts in
// OnMouseHit1; EXIT entries also act on Esc. Entries reach their menu through their playfield
// (Menu()); outside a menu they do nothing.
#pragma once
#include "interface/menu/menu_look.h"

#include <memory>
#include <string>
#include <vector>

// ---- Main menu (page 1) -----------------------------------------------------------------------

class mTInterface_StartGame : public mTInterface_Button {
public:
    mTInterface_StartGame();
    int OnMouseHit1() override;
};

class mTInterface_Settings : public mTInterface_Button {
public:
    mTInterface_Settings();
    int OnMouseHit1() override;
};

class mTInterface_Help : public mTInterface_Button {
public:
    mTInterface_Help();
    int OnMouseHit1() override;
};

class mTInterface_HighScores : public mTInterface_Button {
public:
    mTInterface_HighScores();
    int OnMouseHit1() override;
};

class mTInterface_About : public mTInterface_Button {
public:
    mTInterface_About();
    int OnMouseHit1() override;
};

class mTInterface_Quit : public mTInterface_Button {
public:
    mTInterface_Quit();
    int OnMouseHit1() override;
};

// ---- OPTIONS (page 2) -------------------------------------------------------------------------

class mTInterface_GameMode : public mTInterface_TyperLink {
public:
    mTInterface_GameMode();
    int OnMouseHit1() override;
};

// Steps StartLevel through 1 .. LevelProgress: up on a click, the confirm key or the right key,
// down on a right click or the left key; a ghost while only level 1 is open.
class mTInterface_LevelStart : public mTInterface_TyperLink {
public:
    mTInterface_LevelStart();
    static std::string Caption();  // "LEVEL START: " + StartLevel
    int OnMouseHit1() override;
    int OnMouseHit2() override;
    int Update() override;
};

class mTInterface_Player1KeyboardSettings : public mTInterface_TyperLink {
public:
    mTInterface_Player1KeyboardSettings();
    int OnMouseHit1() override;
};

class mTInterface_Player2KeyboardSettings : public mTInterface_TyperLink {
public:
    mTInterface_Player2KeyboardSettings();
    int OnMouseHit1() override;
};

class mTInterface_Player1JoystickSettings : public mTInterface_TyperLink {
public:
    mTInterface_Player1JoystickSettings();
    int OnMouseHit1() override;
};

class mTInterface_Player2JoystickSettings : public mTInterface_TyperLink {
public:
    mTInterface_Player2JoystickSettings();
    int OnMouseHit1() override;
};

class mTInterface_Player1Joystick : public mTInterface_TyperLink {
public:
    mTInterface_Player1Joystick();
    int OnMouseHit1() override;
};

class mTInterface_Player2Joystick : public mTInterface_TyperLink {
public:
    mTInterface_Player2Joystick();
    int OnMouseHit1() override;
};

class mTInterface_SoundSettings : public mTInterface_TyperLink {
public:
    mTInterface_SoundSettings();
    int OnMouseHit1() override;
};

// Restarts the game with the volumes and the start level on its command line.
class mTInterface_VideoSettings : public mTInterface_TyperLink {
public:
    mTInterface_VideoSettings();
    int OnMouseHit1() override;
};

// Starts the update manager and ends the game.
class mTInterface_UpdateManager : public mTInterface_TyperLink {
public:
    mTInterface_UpdateManager();
    int OnMouseHit1() override;
};

// ---- EXIT entries ------------------------------------------------------------------------------

class mTInterface_SettingsExit : public mTInterface_TyperLink {
public:
    mTInterface_SettingsExit();
    int OnMouseHit1() override;
    int Update() override;
};

class mTInterface_SoundSettingsExit : public mTInterface_TyperLink {
public:
    mTInterface_SoundSettingsExit();
    int OnMouseHit1() override;
    int Update() override;
};

// Back to the main menu (ABOUT, HELP and the high-score board).
class mTInterface_AboutExit : public mTInterface_TyperLink {
public:
    mTInterface_AboutExit();
    int OnMouseHit1() override;
    int Update() override;
};

class mTInterface_HelpExit : public mTInterface_AboutExit {};
class mTInterface_HighscoresExit : public mTInterface_AboutExit {};

// ---- Leaving the program -----------------------------------------------------------------------
//
// VIDEO SETTINGS and CHECK FOR UPDATES act while the frame is drawn; ending the program there
// would pull the engine away under the render walk. They only ask for the end (the current
// engine's run loop stops after the frame) and FinishMenuExit, called once the run loop has
// returned, closes the graphics, starts the program and ends this one.

struct MenuExitRequest {
    std::string Program;  // in the current folder
    std::vector<std::string> Args;
};

// The pending request, if any.
const MenuExitRequest* PendingMenuExit();
void RequestMenuExit(MenuExitRequest request);
void ClearMenuExit();
// With a pending request: closes the graphics, starts the program detached and ends the process
// with code 0 (returns only without a request). Returns 0.
int FinishMenuExit();

// The game's restart arguments: music volume, effects volume and start level as decimal text
// that reads back to the same values whatever the locale (shortest exact form, "." decimals).
std::vector<std::string> RestartArguments(float musicVolume, float sfxVolume, int startLevel);
