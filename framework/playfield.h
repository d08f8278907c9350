// mTPlayfield: a rectangular view on the screen with its layers and widget pages. The engine
// updates and draws its playfields in list order.
#pragma once
#include "framework/object.h"

#include <memory>
#include <vector>

class mTGuiPage;

class mTPlayfield : public mTObject {
public:
    mTPlayfield();

    byte Enabled = 1;  // updated and drawn by the engine
    std::vector<std::shared_ptr<mTGuiPage>> Guilist;  // the widget pages; one empty page at first
    int GuiPagePointer = 0;                            // the current page

    virtual int AutoFades();           // the fade channels, every step while enabled
    // Takes the widgets off a page (-1: the current page). With force: every widget, the page's
    // name and its keyboard support go. Without: only the untattooed widgets go.
    virtual int ClearGui(byte force, int page);
    virtual int GuiKeyboardSupport();  // widget navigation, every step after the page's widgets
    virtual int Previous();            // saves positions for interpolation, every step, enabled or not
    virtual int Render(bool pushRenderState);
    virtual int Update();              // hook, every step while enabled
};
