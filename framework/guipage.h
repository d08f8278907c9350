// mTGuiPage: one widget page of a playfield, the list of its widgets in draw and search order.
// Also the pointer mode shared by the widget navigation.
#pragma once
#include "framework/list.h"
#include "framework/object.h"

#include <memory>
#include <string>

class mTGui;

class mTGuiPage : public mTObject, public mTList<mTGui> {
public:
    std::string Name;
    byte KeyboardSupportEnabled = 0;             // keyboard and joystick navigation on this page
    std::shared_ptr<mTGui> KeyboardCurrentItem;  // the focused widget; null while the mouse rules
};

// 1 while the pointer is shown and widgets follow the mouse; 0 while keys or a joystick drive.
inline byte GuiMouseMode = 1;

// Hides the pointer when the mouse is in charge and hands control to the keys.
void GuiHideMouse();
