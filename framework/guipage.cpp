/*
 * Hides the pointer and passes control to the keys, only while the mouse is in charge.
 */
#include "framework/guipage.h"

#include "platform/graphics.h"

void GuiHideMouse() {
    if (GuiMouseMode != 1) return;
    platform::HideMouse();
    GuiMouseMode = 0;
}
