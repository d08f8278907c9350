// The keyboard and joystick control lists and editors: one row per control of a player profile,
// and the EDIT, SAVE and CANCEL entries of the window page.
//
// In an editor the rows appear one at a time; a waiting row blinks a dash and takes the next key
// (or joystick button) pressed, unless an earlier row of this run took it already (or, with two
// players, the other player's controls use it). P and Esc are never taken: P pauses and Esc
// cancels. When every row has an answer, SAVE stores them in the profile and the control file;
// CANCEL (or Esc) drops them.
#pragma once
#include "framework/files/playerprofile.h"
#include "framework/gui/gui.h"
#include "interface/menu/menu_look.h"
#include "interface/menu/menu_playfield.h"

#include <string>

// The name of a key code as the editors show it; "" for a key that cannot be taken.
std::string ControlKeyName(int code);
// The key codes that can be taken, in the order they are tested.
const std::vector<int>& ControlKeyCodes();

class mTInterface_ControlSet : public mTGui {
public:
    mTInterface_ControlSet();

    mTPlayerControlSetPtr PlayerControlSet;  // the control shown and edited
    platform::FontPtr Font;
    byte JustShowEnabled = 0;     // the list pages: only the stored value
    float Index = 0;              // characters typed so far
    int CursorTimer = 0;          // the waiting prompt's blink, 0 .. 40
    int JoystickButtonInput = 0;  // the button taken in this run, plus 1; 0: none yet
    int KeyInput = 0;             // the key taken in this run; 0: none yet

    int Render() override;
    int Update() override;                                   // Esc cancels the editor
    int AddLast(mTPlayfield* playfield, int page) override;  // types itself again
    int GetWidth() override;
    int GetHeight() override;
    virtual int NextControlKey();
    virtual int NextControlJoystickButton();
    virtual int KeyInputInUse(int code);
    virtual int KeyInUse(int code);
    virtual int JoystickButtonInputInUse(int button);
    // Centres the row on text ("": the label and a blank prompt).
    virtual int MidPosx(int percent, const std::string& text);
    virtual int GetJoystickButton();  // the button pressed on the player's port, plus 1; 0 none
    virtual int GetKey();             // the first key of the table pressed; 0 none
    virtual std::string KeyName(int code);
    virtual int GetObjectIndex(const ControlRowList& list, const mTInterface_ControlSet* row);

    // The text the row shows now (the stored value, the taken value or the waiting prompt).
    std::string ShownText();

private:
    std::shared_ptr<mTInterface_Playfield> Menu() const { return MenuOf(*this); }
    const std::string& Label() const;
    bool Waiting() const;
    void NextRow(const ControlRowList& list);
};

class mTInterface_ShowKeyboardSettingsEDIT : public mTInterface_TyperLink {
public:
    mTInterface_ShowKeyboardSettingsEDIT();
    int OnMouseHit1() override;
};

class mTInterface_ShowKeyboardSettingsCANCEL : public mTInterface_TyperLink {
public:
    mTInterface_ShowKeyboardSettingsCANCEL();
    int OnMouseHit1() override;
    int Update() override;
};

class mTInterface_ShowJoystickSettingsEDIT : public mTInterface_TyperLink {
public:
    mTInterface_ShowJoystickSettingsEDIT();
    int OnMouseHit1() override;
};

class mTInterface_ShowJoystickSettingsCANCEL : public mTInterface_ShowKeyboardSettingsCANCEL {};

class mTInterface_EditKeyboardSettingsSAVE : public mTInterface_TyperLink {
public:
    mTInterface_EditKeyboardSettingsSAVE();
    int OnMouseHit1() override;
};

class mTInterface_EditKeyboardSettingsCANCEL : public mTInterface_TyperLink {
public:
    mTInterface_EditKeyboardSettingsCANCEL();
    int OnMouseHit1() override;
    int Update() override;
};

class mTInterface_EditJoystickSettingsSAVE : public mTInterface_TyperLink {
public:
    mTInterface_EditJoystickSettingsSAVE();
    int OnMouseHit1() override;
};

class mTInterface_EditJoystickSettingsCANCEL : public mTInterface_TyperLink {
public:
    mTInterface_EditJoystickSettingsCANCEL();
    int OnMouseHit1() override;
    int Update() override;
};
