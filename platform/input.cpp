// Input queries, shared by both back-ends. Each query pumps the back-end first, then reads the state
// that the pump (or the headless script) left in detail::InputState.
#include "platform/input.h"

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input_state.h"
#include "platform/keymap.h"
#include "platform/termination.h"

namespace platform {

namespace detail {

InputState& Input() {
    static InputState state;
    return state;
}

void QueueChar(int ch) {
    auto& in = Input();
    if (ch <= 0 || ch > 255 || in.Chars.size() >= MaxQueuedChars) return;
    in.Chars.push_back(std::uint8_t(ch));
}

void SetKeyState(int key, bool down, bool repeat) {
    if (key <= 0 || key > 255) return;
    auto& in = Input();
    // A repeat does not set a key that FlushKeys forgot: it stays up until pressed again.
    if (!repeat) in.Keys[key] = down;
    if (down && (key == 8 || key == 13 || key == 27)) QueueChar(key);
}

}  // namespace detail

namespace {

using detail::Input;

void OpenJoysticksOnce() {
    if (Input().JoysticksOpened) return;
    if (IsHeadless())
        detail::OpenHeadlessJoysticks();
    else
        detail::OpenSdlJoysticks();
}

const detail::JoystickState* Joystick(int port) {
    PollSystem();
    OpenJoysticksOnce();
    auto& joys = Input().Joysticks;
    if (port < 0 || port >= int(joys.size()) || !joys[std::size_t(port)].Attached) return nullptr;
    return &joys[std::size_t(port)];
}

float ToVirtualX(float windowX) {
    float w = 0, h = 0;
    detail::MouseWindowSize(w, h);
    return w > 0 ? windowX * VirtualResolutionWidth() / w : windowX;
}

float ToVirtualY(float windowY) {
    float w = 0, h = 0;
    detail::MouseWindowSize(w, h);
    return h > 0 ? windowY * VirtualResolutionHeight() / h : windowY;
}

}  // namespace

void PollSystem() {
    if (IsHeadless()) return;
    OpenJoysticksOnce();
    detail::PumpSdlEvents();
}

bool KeyDown(int key) {
    PollSystem();
    if (key < 0 || key > 255) return false;
    const auto& keys = Input().Keys;
    switch (key) {
    case ShiftKey: return keys[ShiftKey] || keys[LeftShiftKey] || keys[RightShiftKey];
    case ControlKey: return keys[ControlKey] || keys[LeftControlKey] || keys[RightControlKey];
    case AltKey: return keys[AltKey] || keys[LeftAltKey] || keys[RightAltKey];
    default: return keys[key];
    }
}

bool MouseDown(int button) {
    PollSystem();
    if (button < 1 || button > 3) return false;
    return Input().MouseButtons[button];
}

float MouseX() {
    PollSystem();
    return ToVirtualX(Input().MouseWindowX);
}

float MouseY() {
    PollSystem();
    return ToVirtualY(Input().MouseWindowY);
}

float MouseXSpeed() {
    PollSystem();
    auto& in = Input();
    const float x = ToVirtualX(in.MouseWindowX);
    const float speed = x - in.SpeedBaseX;
    in.SpeedBaseX = x;
    return speed;
}

float MouseYSpeed() {
    PollSystem();
    auto& in = Input();
    const float y = ToVirtualY(in.MouseWindowY);
    const float speed = y - in.SpeedBaseY;
    in.SpeedBaseY = y;
    return speed;
}

int MouseZ() {
    PollSystem();
    return Input().MouseZ;
}

int GetChar() {
    PollSystem();
    auto& chars = Input().Chars;
    if (chars.empty()) return 0;
    const int ch = chars.front();
    chars.pop_front();
    return ch;
}

void FlushKeys() {
    PollSystem();
    auto& in = Input();
    for (bool& k : in.Keys) k = false;
    in.Chars.clear();
}

void FlushMouse() {
    PollSystem();
    auto& in = Input();
    for (bool& b : in.MouseButtons) b = false;
    in.SpeedBaseX = ToVirtualX(in.MouseWindowX);
    in.SpeedBaseY = ToVirtualY(in.MouseWindowY);
}

int JoystickCount() {
    PollSystem();
    OpenJoysticksOnce();
    return int(Input().Joysticks.size());
}

bool JoyDown(int button, int port) {
    const auto* joy = Joystick(port);
    if (!joy || button < 0 || button > 31) return false;
    return (joy->Buttons >> button) & 1u;
}

std::uint32_t JoyButtons(int port) {
    const auto* joy = Joystick(port);
    return joy ? joy->Buttons : 0;
}

int JoyButtonCount(int port) {
    const auto* joy = Joystick(port);
    return joy ? joy->ButtonCount : 0;
}

float JoyX(int port) {
    const auto* joy = Joystick(port);
    return joy ? joy->Axes[0] : 0.0f;
}

float JoyY(int port) {
    const auto* joy = Joystick(port);
    return joy ? joy->Axes[1] : 0.0f;
}

float JoyZ(int port) {
    const auto* joy = Joystick(port);
    return joy ? joy->Axes[2] : 0.0f;
}

int JoyHat(int port) {
    const auto* joy = Joystick(port);
    return joy ? joy->Hat : -1;
}

void ResetJoysticks() {
    auto& in = Input();
    in.Joysticks.clear();
    in.JoysticksOpened = false;
    if (!IsHeadless()) detail::ReopenSdlJoysticks();
    OpenJoysticksOnce();
}

bool AppSuspended() {
    PollSystem();
    return Input().Suspended;
}

bool AppTerminate() {
    PollSystem();
    auto& in = Input();
    const bool requested = in.CloseRequested || detail::TerminationRequested();
    in.CloseRequested = false;
    return requested;
}

}  // namespace platform
