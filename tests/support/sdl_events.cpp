// Event injection for tests of the SDL back-end (tests/support/sdl_events.h).
#include "tests/support/sdl_events.h"

#include "platform/detail/render.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sdl/sdl.h"

#include <SDL.h>

#include <cstring>
#include <utility>

namespace platform::sdlevents {

namespace {
void Push(SDL_Event& e) {
    // Events are pushed only while SDL's event subsystem is up; otherwise every Push call here
    // does nothing.
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PushEvent(&e);
}
}  // namespace

void PushKey(int scancode, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = SDL_Scancode(scancode);
    Push(e);
}

void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // strncpy copies at most one byte less than the buffer, and the zeroed event keeps the last
    // byte as its terminator, so long text is cut short rather than overrunning the buffer.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    Push(e);
}

void PushMouseMotion(int windowX, int windowY) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = windowX;
    e.motion.y = windowY;
    Push(e);
}

void PushMouseButton(int button, bool down, int windowX, int windowY) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // Buttons 1 and 2 map to left and right; any other number becomes the middle button.
    e.button.button = Uint8(button == 1 ? SDL_BUTTON_LEFT : button == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = windowX;
    e.button.y = windowY;
    Push(e);
}

void PushWheel(int steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = steps;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(e);
}

void PushCloseRequest() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
}

void PushFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
}

namespace {
int virtualJoystick = -1;  // its device index
}  // namespace

bool AttachJoystick() {
    // A second attach reuses the joystick already made.
    if (virtualJoystick >= 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    // Two axes, four buttons and no hats; the result is a device index, negative on failure.
    virtualJoystick = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    if (virtualJoystick < 0) return false;
    // Success is judged by the joystick count after ResetJoysticks, so a device SDL made but the
    // program does not count returns false.
    ResetJoysticks();
    return JoystickCount() > 0;
}

void DetachJoystick() {
    if (virtualJoystick < 0) return;
    SDL_JoystickDetachVirtual(virtualJoystick);
    virtualJoystick = -1;
    ResetJoysticks();
}

void PushJoyButton(int port, int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    // The port is taken as an SDL device index and turned into the instance id that joystick
    // events carry.
    e.jbutton.which = SDL_JoystickGetDeviceInstanceID(port);
    e.jbutton.button = Uint8(button);
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
}

void SetJoystickButton(int button, bool down) {
    if (virtualJoystick < 0) return;
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(virtualJoystick));
    if (joy) SDL_JoystickSetVirtualButton(joy, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void ReleaseLostWithWindow(int button) {
    const int sdlButton = button == 1 ? SDL_BUTTON_LEFT : button == 2 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
    // The SDL button number becomes its mask bit before it goes to MatchPointerButtons with a
    // state of 0.
    detail::MatchPointerButtons(SDL_BUTTON(sdlButton), 0);
}

ShownWindow Shown() {
    ShownWindow shown;
    SDL_Renderer* renderer = detail::CurrentCanvas().Renderer;
    if (!renderer) return shown;
    // Pending drawing is flushed first so the read-back holds everything drawn so far.
    detail::FlushDrawing();
    SDL_GetWindowSize(SDL_RenderGetWindow(renderer), &shown.Width, &shown.Height);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Pixmap pixels(w, h);
    // A zero output size or a failed read leaves Pixels empty, with only the window size filled
    // in.
    if (pixels.Empty() ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.Pixels.data(), w * 4) != 0)
        return shown;
    // The alpha byte is forced to 255 in every pixel so the picture counts as opaque.
    for (auto& p : pixels.Pixels) p |= 0xFF000000u;
    shown.Pixels = std::move(pixels);
    return shown;
}

void ResizeWindow(int width, int height) {
    if (SDL_Renderer* renderer = detail::CurrentCanvas().Renderer)
        SDL_SetWindowSize(SDL_RenderGetWindow(renderer), width, height);
}

}  // namespace platform::sdlevents
