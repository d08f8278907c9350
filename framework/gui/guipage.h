// mTGuiPage: one widget page of a playfield, the list of its widgets in draw and search order.
// Also the keyboard and joystick navigation between the widgets of a page.
//
// Navigation, per step on a page with KeyboardSupportEnabled (mTPlayfield::GuiKeyboardSupport):
//  - any mouse movement hands control back to the pointer: the focus goes, the pointer shows;
//  - with no focus, the first direction key or stick movement only selects the first widget that
//    can take the focus (in list order) and hides the pointer;
//  - with a focus, the focused widget's Keyboard() moves it: left and right only within the same
//    row (exactly equal y), up and down to the nearest row; ties go to the widget first in the
//    list; there is no wrap-around; disabled, invisible and ghosted widgets are skipped.
// A held stick moves once at once and then every 17th query (GuiJoyXRepeat).
// Joysticks are those the program opened at start: JoystickCount is set then, and a joystick
// plugged in later is ignored until the next start.
#pragma once
#include "framework/list.h"
#include "framework/object.h"
#include "framework/system/input.h"

#include <memory>
#include <string>

class mTGui;
class mTPlayfield;

class mTGuiPage : public mTObject, public mTList<mTGui> {
public:
    std::string Name;
    byte KeyboardSupportEnabled = 0;             // keyboard and joystick navigation on this page
    std::shared_ptr<mTGui> KeyboardCurrentItem;  // the focused widget; null while the mouse rules
};

// 1 while the pointer is shown and widgets follow the mouse; 0 while keys or a joystick drive.
inline byte GuiMouseMode = 1;
// Joystick ports 0 .. JoystickCount (framework/system/input.h) - 1 are polled by the navigation.
// Sets JoystickCount from the joysticks connected now.
int InitGuiJoysticks();

// Hides the pointer when the mouse is in charge and hands control to the keys.
void GuiHideMouse();
// Shows the pointer when the keys are in charge and hands control to the mouse.
void GuiShowMouse();

// The number of the highest button the joystick at port has (0-based); 0 without one.
int JoyButtonCount(int port);
// The horizontal / vertical direction (-1, 0, 1) of one port with auto-repeat: a new direction at
// once, a held one on the first two calls and then every 17th. Only full deflection counts.
int GuiJoyXRepeat(int port);
int GuiJoyYRepeat(int port);
// Forgets the repeat state of every port.
void ResetGuiJoyRepeat();

// The first widget of the page, in list order, that is enabled, can take the focus and is not
// ghosted; null when there is none (or no such page).
std::shared_ptr<mTGui> FirstKeyboardGuiItem(mTPlayfield* playfield, int page);
