// Polled input. Every query pumps the system's event queue first.
// Keys are Windows virtual-key codes 0-255 (13 Enter, 27 Esc, 37-40 cursors, 48-57 digits,
// 65-90 letters, 112-123 F1-F12, 160-165 left/right Shift/Ctrl/Alt, 16-18 either side).
// Unknown key codes, buttons and ports answer 0.
//
// No press is lost, however short. A key, mouse button or joystick button reads as down from the
// pump that brings its press. When a query has seen it down, its release is applied by the pump
// that brings it, as it always was. When the release comes before any query saw the press (a tap:
// press and release in one pump, or the program busy elsewhere), it waits: the key reads as down
// for the rest of that frame and through the first whole frame in which the program asks for it,
// and the Flip that ends that frame applies the release. Every query of that frame sees it down,
// whether in the update or the render pass, so a latch turns the tap into exactly one hit, whichever
// caller asks first. A waiting release is also applied after three whole frames in which nothing
// asked for the key, so a tap nothing wanted never acts later. Presses of the same key that come
// while a release waits are not merged into it: each shows in turn, after a frame that read the key
// up (so a latch takes every one), the last one held if its release has not come yet.
#pragma once
#include <cstdint>

namespace platform {

// The key codes that stand for either side of a modifier pair.
constexpr int kShiftKey = 16, ControlKey = 17, AltKey = 18;
constexpr int kLeftShiftKey = 160, RightShiftKey = 161, LeftControlKey = 162, RightControlKey = 163, LeftAltKey = 164,
              RightAltKey = 165;

void PollSystem();

bool KeyDown(int key);
// Whether key was pressed while heldKey was held, by the order of the events: heldKey's press came
// before key's press, and its release after it. Neither the timing of the queries nor what other
// queries made of either key changes the answer: a press and release of both within one pump count
// as they came, and the latches of framework/ are not touched. Each such press is reported once, to
// the first query that asks for it; heldKey 0 takes any press of key. 16-18 stand for either side, as
// in KeyDown. A press nothing took is forgotten at the end of the first frame in which key was asked
// for this way, after three whole frames in which it was not, and by FlushKeys.
bool KeyPressedWhileHeld(int key, int heldKey);
bool MouseDown(int button);  // 1 left, 2 right, 3 middle
float MouseX();              // virtual units
float MouseY();
float MouseXSpeed();  // movement since the previous speed query, virtual units
float MouseYSpeed();
int MouseZ();      // wheel position
int GetChar();     // next typed character (Latin-1, plus 8, 13, 27 from keys); 0 when none
void FlushKeys();  // forgets keys held and queued characters
void FlushMouse();

int JoystickCount();  // joysticks connected at start
bool JoyDown(int button, int port);
std::uint32_t JoyButtons(int port);
int JoyButtonCount(int port);  // buttons the joystick has (at most 32 are reported)
float JoyX(int port);          // -1..1, full deflection exactly +-1
float JoyY(int port);
float JoyZ(int port);
int JoyHat(int port);  // -1 centred (also for a port that does not exist), else 0-7 clockwise from up
// Opens the joysticks connected now and numbers them from port 0 again. Happens by itself on the
// first input query; a joystick plugged in later is ignored until this is called.
void ResetJoysticks();

bool AppSuspended();  // the window is not active
// The window's close button was pressed (reported once), or the program was asked to end by
// SIGTERM or SIGINT (reported from then on).
bool AppTerminate();

}  // namespace platform
