// Player profiles: twelve named controls per player (each a key, a joystick button and a label),
// plus the player's joystick port, level, lives and name. The game keeps two, one per possible
// player; the control editors change the controls, the ship polls them every update.
#pragma once
#include "framework/object.h"

#include <array>
#include <memory>
#include <string>

class mTPlayerControlSet : public mTObject {
public:
    int JoystickButton = -1;  // -1: no button
    int Key = 0;              // one of the platform's 256 key codes; 0: no key
    std::string Text;         // the label the editors show and the control files name
};
using mTPlayerControlSetPtr = std::shared_ptr<mTPlayerControlSet>;

class mTPlayerProfile : public mTObject {
public:
    mTPlayerProfile();

    // Owned by the profile from its creation and never replaced.
    const mTPlayerControlSetPtr ControlUp, ControlDown, ControlLeft, ControlRight;
    const mTPlayerControlSetPtr ControlA, ControlB, ControlC, ControlD, ControlE, ControlF, ControlG, ControlH;
    int JoyPort = 0;
    int Level;  // StartLevel when the profile is made
    int Lives = 3;
    std::string Name;

    static constexpr int kControlCount = 12;
    // The controls in declared order (up, down, left, right, A .. H); null outside 0 .. 11.
    mTPlayerControlSetPtr Control(int index) const;
};
using mTPlayerProfilePtr = std::shared_ptr<mTPlayerProfile>;

inline std::array<mTPlayerProfilePtr, 2> PlayerProfiles;

// Fills both slots of PlayerProfiles with new profiles; profile i takes joystick port i when that
// many joysticks are connected, else keeps port 0. Returns 0.
int CreatePlayerProfiles();
