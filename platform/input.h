// Polled input. Every query pumps the system's event queue first.
// Keys are Windows virtual-key codes 0-255 (13 Enter, 27 Esc, 37-40 cursors, 48-57 digits,
// 65-90 letters, 112-123 F1-F12, 160-165 left/right Shift/Ctrl/Alt, 16-18 either side).
// Unknown key codes, buttons and ports answer 0.
#pragma once
#include <cstdint>

namespace platform {

void PollSystem();

bool KeyDown(int key);
bool MouseDown(int button);  // 1 left, 2 right, 3 middle
float MouseX();               // virtual units
float MouseY();
float MouseXSpeed();          // movement since the previous speed query, virtual units
float MouseYSpeed();
int MouseZ();                 // wheel position
int GetChar();                // next typed character (Latin-1, plus 8, 13, 27 from keys); 0 when none
void FlushKeys();             // forgets keys held and queued characters
void FlushMouse();

int JoystickCount();          // joysticks connected at start
bool JoyDown(int button, int port);
std::uint32_t JoyButtons(int port);
int JoyButtonCount(int port); // buttons the joystick has (at most 32 are reported)
float JoyX(int port);         // -1..1, full deflection exactly +-1
float JoyY(int port);
float JoyZ(int port);
int JoyHat(int port);         // -1 centred (also for a port that does not exist), else 0-7 clockwise from up
// Opens the joysticks connected now and numbers them from port 0 again. Happens by itself on the
// first input query; a joystick plugged in later is ignored until this is called.
void ResetJoysticks();

bool AppSuspended();          // the window is not active
// The window's close button was pressed (reported once), or the program was asked to end by
// SIGTERM or SIGINT (reported from then on).
bool AppTerminate();

}  // namespace platform
