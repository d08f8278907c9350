// SDL back-end of input: turns SDL's event queue into the shared input state.
// Cannot do: see joysticks plugged in after start (they are ignored until ResetJoysticks); report
// typed characters outside Latin-1 (they are dropped); tell keypad keys from cursor keys by the
// Num Lock state (keys are placed by position only).
#include "platform/detail/input_state.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl.h"

#include <SDL.h>

#include <vector>

namespace platform::detail {

namespace {

std::vector<SDL_Joystick*> openJoysticks;

// SDL drops the next press of a button it still believes down: its release then stands for a click.
bool pressDroppedBySdl[4] = {};

int ButtonFromSdl(Uint8 button) {
    return button == SDL_BUTTON_LEFT ? 1 : button == SDL_BUTTON_RIGHT ? 2 : button == SDL_BUTTON_MIDDLE ? 3 : 0;
}

int SdlButton(int button) { return button == 1 ? SDL_BUTTON_LEFT : button == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE; }

// The port of an opened joystick, or -1.
int PortOf(SDL_JoystickID id) {
    for (std::size_t port = 0; port < openJoysticks.size(); ++port)
        if (openJoysticks[port] && SDL_JoystickInstanceID(openJoysticks[port]) == id) return int(port);
    return -1;
}

void JoyButtonEvent(const SDL_JoyButtonEvent& e, bool down) {
    const int port = PortOf(e.which);
    auto& joys = Input().Joysticks;
    if (port < 0 || port >= int(joys.size()) || e.button >= 32) return;
    auto& state = joys[std::size_t(port)].Buttons[e.button];
    if (down)
        state.Pressed();
    else
        state.Released();
}

void MouseButtonEvent(const SDL_MouseButtonEvent& e, bool down) {
    const int button = ButtonFromSdl(e.button);
    if (!button) return;
    auto& state = Input().MouseButtons[button];
    if (down) {
        state.Pressed();
    } else {
        if (pressDroppedBySdl[button]) state.Pressed();
        state.Released();
    }
    pressDroppedBySdl[button] = false;
}

float AxisValue(SDL_Joystick* joy, int axis) {
    if (axis >= SDL_JoystickNumAxes(joy)) return 0.0f;
    // -32768..32767 onto -1..1: full deflection either way is exactly +-1.
    const float v = float(SDL_JoystickGetAxis(joy, axis)) / 32767.0f;
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

int HatDirection(Uint8 hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 1;
        case SDL_HAT_RIGHT: return 2;
        case SDL_HAT_RIGHTDOWN: return 3;
        case SDL_HAT_DOWN: return 4;
        case SDL_HAT_LEFTDOWN: return 5;
        case SDL_HAT_LEFT: return 6;
        case SDL_HAT_LEFTUP: return 7;
        default: return -1;
    }
}

void ReadJoysticks() {
    auto& joys = Input().Joysticks;
    for (std::size_t port = 0; port < joys.size() && port < openJoysticks.size(); ++port) {
        SDL_Joystick* joy = openJoysticks[port];
        auto& state = joys[port];
        state.Attached = joy && SDL_JoystickGetAttached(joy);
        if (!state.Attached) {
            state = JoystickState{};
            state.Attached = false;
            continue;
        }
        for (int axis = 0; axis < 3; ++axis) state.Axes[axis] = AxisValue(joy, axis);
        // The buttons come from their events, so a press and release within one pump is seen.
        state.Hat = SDL_JoystickNumHats(joy) > 0 ? HatDirection(SDL_JoystickGetHat(joy, 0)) : -1;
    }
}

// Typed text arrives as UTF-8; the queue holds Latin-1 bytes, so other characters are dropped.
void QueueUtf8(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned code = 0;
        int extra = 0;
        if (*p < 0x80) {
            code = *p;
        } else if ((*p & 0xE0) == 0xC0) {
            code = *p & 0x1Fu;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            code = *p & 0x0Fu;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            code = *p & 0x07u;
            extra = 3;
        } else {
            ++p;  // a stray continuation byte
            continue;
        }
        ++p;
        bool valid = true;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (*p & 0x3Fu);
        }
        if (valid && code >= 32 && code < 256 && code != 127) QueueChar(int(code));
    }
}

}  // namespace

void OpenSdlJoysticks() {
    auto& in = Input();
    if (in.JoysticksOpened) return;
    in.JoysticksOpened = true;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        SDL_Joystick* joy = SDL_JoystickOpen(i);
        if (!joy) continue;
        openJoysticks.push_back(joy);
        JoystickState state;
        state.ButtonCount = SDL_JoystickNumButtons(joy);
        for (int b = 0; b < state.ButtonCount && b < 32; ++b)
            if (SDL_JoystickGetButton(joy, b)) state.Buttons[b].Pressed();
        in.Joysticks.push_back(state);
    }
    ReadJoysticks();
}

void ReopenSdlJoysticks() {
    for (SDL_Joystick* joy : openJoysticks)
        if (joy) SDL_JoystickClose(joy);
    openJoysticks.clear();
    Input().Joysticks.clear();
    Input().JoysticksOpened = false;
}

void CloseSdlInput() { ReopenSdlJoysticks(); }

// A release made after the window it was pressed in has closed reaches no window of ours (the game
// closes the video settings window, and then the loader's, while START may still be held): SDL
// would go on believing the button down, and so would the program. The pointer's own buttons, asked
// when a window opens or the pointer comes into one, settle it: the button is released, and as SDL
// will drop its next press (taking it for one it already has), the release after that stands for a
// whole click. Where the video driver cannot tell the pointer's buttons, SDL's belief is all there
// is and nothing changes.
void MatchPointerButtons() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    const Uint32 believed = SDL_GetMouseState(nullptr, nullptr);
    const Uint32 real = SDL_GetGlobalMouseState(nullptr, nullptr);
    MatchPointerButtons(believed, real);
}

void MatchPointerButtons(std::uint32_t believed, std::uint32_t real) {
    for (int button = 1; button <= 3; ++button) {
        const Uint32 mask = SDL_BUTTON(SdlButton(button));
        if (!(believed & mask) || (real & mask)) continue;
        Input().MouseButtons[button].Released();
        pressDroppedBySdl[button] = true;
    }
}

void PumpSdlEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    auto& in = Input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: in.CloseRequested = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: in.CloseRequested = true; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED: in.Suspended = true; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        in.Suspended = false;
                        MatchPointerButtons();
                        break;
                    case SDL_WINDOWEVENT_RESTORED: in.Suspended = false; break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_ENTER: MatchPointerButtons(); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                SetKeyState(KeyFromScancode(int(e.key.keysym.scancode)), e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            case SDL_TEXTINPUT: QueueUtf8(e.text.text); break;
            case SDL_MOUSEMOTION:
                in.MouseWindowX = float(e.motion.x);
                in.MouseWindowY = float(e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                MouseButtonEvent(e.button, e.type == SDL_MOUSEBUTTONDOWN);
                in.MouseWindowX = float(e.button.x);
                in.MouseWindowY = float(e.button.y);
                break;
            case SDL_JOYBUTTONDOWN:
            case SDL_JOYBUTTONUP: JoyButtonEvent(e.jbutton, e.type == SDL_JOYBUTTONDOWN); break;
            case SDL_MOUSEWHEEL:
                in.MouseZ += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                break;
            default: break;  // joysticks added later are ignored until ResetJoysticks
        }
    }
    ReadJoysticks();
}

}  // namespace platform::detail
