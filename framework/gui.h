// mTTask: the smallest updatable, drawable item; mTGui: the base of every on-screen widget.
// A widget lives on one page of a playfield; the engine updates the widgets of each current page.
#pragma once
#include "framework/object.h"

#include <string>

class mTTask : public mTObject {
public:
    byte Enabled = 1;  // 0 off, 1 active, n > 1: a start delay of n - 1 steps counted by the engine
    std::string Name;
    int Priority = 0;  // not used by the framework
    byte Tattoo = 0;   // protected from clearing without force and from Remove

    virtual int Render();
    virtual int Update();  // every step while Enabled is 1 and the widget's page is current
};

class mTGui : public mTTask {};
