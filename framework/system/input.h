// Latched input: the platform reports whether a key, mouse button or joystick button is down at
// the moment of the query; these functions turn that into presses reported exactly once, with one
// latch per key and button, to whichever caller asks first. A latch is cleared by any query that
// finds its key or button up, so the next press is reported again.
// Key codes outside 0-255, mouse buttons outside 0-3, joystick buttons outside 0-31 and ports
// without a joystick answer 0 and touch no latch.
#pragma once
#include "framework/object.h"

// The joysticks the program opened at start (InitEnvironmentGlobals): ports 0 .. JoystickCount - 1.
// Every latch, the profiles and the widget navigation read this one count, so a joystick plugged
// in later is ignored until the next start.
inline int JoystickCount = 0;

// 1 once per press of the key (the first query that finds it down), else 0.
int KeyHitOnce(int key);
int MouseHitOnce(int button);
int JoyHitOnce(int button, int port);

// Whether the key is down; when it is up, its latch is cleared as well.
int KeyDownClearHit(int key);
int MouseDownClearHit(int button);
int JoyDownClearHit(int button, int port);

// Asks for each of mouse buttons 1-3 whose latch is set, so the latch of one that is up is
// cleared. Widgets ask for the mouse only while the pointer is over them: without this, a click
// that ended a loop or changed the page, released where no widget asked, would leave its latch set,
// and the next click, if the first thing a widget saw of the button, would be taken for the same
// press. A button whose latch is clear is not asked for: the look would count as the program having
// seen a new press, and a release arriving before the widget asks would then be applied at once
// (platform/input.h), losing the click. The engine calls it every update.
void ClearReleasedMouseHits();

// The key's press, else (with a joystick at port) the button's press.
int InputHit(int key, int button, int port);
// The key down, else (with a joystick at port) the button down.
int InputDown(int key, int button, int port);
// -1 while the left (up) key is down, else +1 while the right (down) key is down, else the
// joystick's axis at port.
float InputAxisX(int port, int leftKey, int rightKey);
float InputAxisY(int port, int upKey, int downKey);

// 2 on the call that reports the key's press, 1 on every call once the key has been found down on
// more than 25 consecutive calls, else 0. The count is a byte: after 255 calls it passes 0 again
// and the repeats pause for 26 calls.
int KeyRepeat(int key);

// Forgets every latch and repeat count (a fresh start, as after FlushKeys of the whole program).
void ResetInputLatches();
