// Scripted input of the headless back-end. The script writes straight into the shared input state,
// so the queries of platform/input.h behave exactly as with real events.
// Cannot do: real devices; a joystick has 12 buttons, axes x and y (z stays 0) and one hat.
#include "platform/headless.h"
#include "platform/headless/state.h"

#include "platform/detail/input_state.h"
#include "platform/detail/render.h"

#include <vector>

namespace platform::detail::headless {

namespace {
// Joysticks the script has plugged in; the program sees those plugged in when it opens them.
std::vector<JoystickState> plugged;
}  // namespace

void OpenJoysticks() {
    auto& in = Input();
    in.JoysticksOpened = true;
    in.Joysticks = plugged;
}

}  // namespace platform::detail::headless

namespace platform::headless {

using detail::Input;

void Reset() {
    Input() = detail::InputState{};
    detail::headless::plugged.clear();
    detail::headless::ResetDisplay();
    detail::headless::ResetSystem();
    detail::ResetRenderState();
    SetTime(0);
}

void SetKey(int key, bool down) {
    if (down)
        detail::SetKeyState(key, true, false);
    else if (key > 0 && key <= 255)
        Input().Keys[key].Forget();
}

void TapKey(int key) {
    detail::SetKeyState(key, true, false);
    detail::SetKeyState(key, false, false);
}

void TypeChar(int ch) { detail::QueueChar(ch); }

void SetMouseButton(int button, bool down) {
    if (button < 1 || button > 3) return;
    auto& state = Input().MouseButtons[button];
    if (down)
        state.Pressed();
    else
        state.Forget();
}

void TapMouseButton(int button) {
    if (button < 1 || button > 3) return;
    Input().MouseButtons[button].Pressed();
    Input().MouseButtons[button].Released();
}

void SetMousePosition(float windowX, float windowY) {
    Input().MouseWindowX = windowX;
    Input().MouseWindowY = windowY;
}

void SetMouseWheel(int z) { Input().MouseZ = z; }

int AddJoystick() {
    detail::JoystickState joy;
    joy.ButtonCount = 12;
    detail::headless::plugged.push_back(joy);
    return int(detail::headless::plugged.size()) - 1;
}

namespace {
// The joystick of a port as the program sees it (and as plugged, so a later open keeps the script).
void ForJoystick(int port, auto change) {
    if (port < 0) return;
    if (port < int(detail::headless::plugged.size())) change(detail::headless::plugged[std::size_t(port)]);
    auto& opened = Input().Joysticks;
    if (port < int(opened.size())) change(opened[std::size_t(port)]);
}
}  // namespace

void SetJoyButton(int port, int button, bool down) {
    if (button < 0 || button > 31) return;
    ForJoystick(port, [&](detail::JoystickState& j) {
        if (down)
            j.Buttons[button].Pressed();
        else
            j.Buttons[button].Forget();
    });
}

void TapJoyButton(int port, int button) {
    if (button < 0 || button > 31) return;
    ForJoystick(port, [&](detail::JoystickState& j) {
        j.Buttons[button].Pressed();
        j.Buttons[button].Released();
    });
}

void SetJoyAxes(int port, float x, float y) {
    ForJoystick(port, [&](detail::JoystickState& j) {
        j.Axes[0] = x < -1 ? -1 : (x > 1 ? 1 : x);
        j.Axes[1] = y < -1 ? -1 : (y > 1 ? 1 : y);
    });
}

void SetJoyHat(int port, int direction) {
    ForJoystick(port, [&](detail::JoystickState& j) { j.Hat = direction >= 0 && direction <= 7 ? direction : -1; });
}

void SetSuspended(bool suspended) { Input().Suspended = suspended; }

void RequestClose() { Input().CloseRequested = true; }

}  // namespace platform::headless
