// The players' control files in the data folder and the cycling of the joystick ports.
//
// "player N.keyboard": one line per labelled control of player N, in control order, each
// label + " = " + key code. It is read by position: the label is not compared, only the digits of
// the value count.
// "player N.joystick.ini": one key = value line per labelled control that has a joystick button,
// label + " = " + button. It is read by label.
//
// Both files are untrusted: a line that holds no key code from 0 to 255 (or no button from -1 to
// 31), a missing line and an oversized file leave the control as it was, so a damaged file never
// leaves the player without keys. Both are written atomically: a failed write leaves the old file.
#pragma once
#include "framework/files/inifile.h"
#include "framework/files/playerprofile.h"

#include <string>
#include <vector>

using ControlList = std::vector<mTPlayerControlSetPtr>;

// Larger files are not read at all (a real one is a few hundred bytes).
inline constexpr long long kMaxControlFileSize = 64 * 1024;

// The two files of player 0 or 1 (named with the player number 1 or 2) in DataFolder.
std::string KeyboardControlsFile(int player);
std::string JoystickControlsFile(int player);

// The lines each file holds for these controls, and their reading back into the controls.
TextList KeyboardControlLines(const ControlList& controls);
void ApplyKeyboardControlLines(const TextList& lines, const ControlList& controls);
TextList JoystickControlLines(const ControlList& controls);
void ApplyJoystickControlLines(const TextList& lines, const ControlList& controls);

// The value of a keyboard line: the decimal digits after its first "=" (none before it count);
// -1 when there is none or the code lies outside 0 .. 255.
int KeyboardLineKey(const std::string& line);
// A joystick button value: a whole number from -1 to 31, else fallback.
int JoystickButtonValue(const std::string& value, int fallback);

// Reading leaves the controls unchanged when the file is missing, unreadable or oversized.
// Saving returns 0 when the file was written, -1 when it could not be (the old file stays).
int LoadKeyboardControls(int player, const ControlList& controls);
int LoadJoystickControls(int player, const ControlList& controls);
int SaveKeyboardControls(int player, const ControlList& controls);
int SaveJoystickControls(int player, const ControlList& controls);

// Moves mover to its next joystick port, ports counted from 0 below joystickCount (wrapping to 0).
// With more than two joysticks and skipOther set, the other player's port is passed over; when
// the mover still lands on the other's port, the two swap. Returns the mover's new port.
int CycleJoystickPort(mTPlayerProfile& mover, mTPlayerProfile& other, int joystickCount, bool skipOther);

// The texts of the two port entries.
std::string Player1PortText(int port, int joystickCount, int playerCount);
std::string Player2PortText(int port, int joystickCount);
