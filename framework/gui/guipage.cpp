#include "framework/gui/guipage.h"

#include "framework/gui/gui.h"
#include "framework/scene/playfield.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>
#include <vector>

namespace {

// Repeat state of one axis: the last reading and the countdown to the next repeat, per port.
// Grown on use, so a JoystickCount raised later never reads past the end.
struct AxisRepeat {
    std::vector<int> last, counter;

    int Next(int port, float reading) {
        if (port < 0) return 0;
        if (std::size_t(port) >= last.size()) {
            last.resize(std::size_t(port) + 1, 0);
            counter.resize(std::size_t(port) + 1, 0);
        }
        const int v = int(reading);  // toward zero: only a full deflection gives a direction
        const std::size_t p = std::size_t(port);
        if (v != last[p]) {
            last[p] = v;
            counter[p] = 0;
            if (v != 0) return v;
        }
        last[p] = v;
        if (counter[p] > 0) {
            --counter[p];
            return 0;
        }
        counter[p] = 16;
        return v;
    }
};

AxisRepeat repeatX, repeatY;

}  // namespace

int InitGuiJoysticks() {
    JoystickCount = platform::JoystickCount();
    return 0;
}

void GuiHideMouse() {
    if (GuiMouseMode != 1) return;
    platform::HideMouse();
    GuiMouseMode = 0;
}

void GuiShowMouse() {
    if (GuiMouseMode != 0) return;
    platform::ShowMouse();
    GuiMouseMode = 1;
}

int JoyButtonCount(int port) {
    // The buttons the joystick has, as a mask of its capabilities (not of the buttons down: a
    // released button must still be asked, or its latch would never clear for the next press).
    const int buttons = std::min(platform::JoyButtonCount(port), 32);
    return buttons > 0 ? buttons - 1 : 0;
}

int GuiJoyXRepeat(int port) { return repeatX.Next(port, platform::JoyX(port)); }
int GuiJoyYRepeat(int port) { return repeatY.Next(port, platform::JoyY(port)); }

void ResetGuiJoyRepeat() {
    repeatX = AxisRepeat{};
    repeatY = AxisRepeat{};
}

std::shared_ptr<mTGui> FirstKeyboardGuiItem(mTPlayfield* playfield, int page) {
    if (!playfield) return nullptr;
    const auto widgets = playfield->GuiPage(page);
    if (!widgets) return nullptr;
    for (const auto& widget : *widgets)
        if (widget && widget->Enabled != 0 && widget->GuiKeyboardSupportEnabled != 0 && widget->Ghost == 0)
            return widget;
    return nullptr;
}
