// Internal to platform/: the input state that both back-ends fill (SDL from its event queue, the
// headless back-end from scripts) and that the queries of platform/input.h read.
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

namespace platform::detail {

struct JoystickState {
    float Axes[3] = {0, 0, 0};  // x, y, z in -1..1
    std::uint32_t Buttons = 0;   // bit n = button n
    int ButtonCount = 0;
    int Hat = -1;                // -1 centred, else 0-7 clockwise from up
    bool Attached = true;
};

struct InputState {
    bool Keys[256] = {};
    bool MouseButtons[4] = {};   // index 1 left, 2 right, 3 middle
    float MouseWindowX = 0, MouseWindowY = 0;  // window pixels
    float SpeedBaseX = 0, SpeedBaseY = 0;      // virtual position at the last speed query
    int MouseZ = 0;
    std::deque<std::uint8_t> Chars;
    std::vector<JoystickState> Joysticks;      // the ports opened at start
    bool JoysticksOpened = false;
    bool Suspended = false;
    bool CloseRequested = false;
};

// Characters beyond this many unread ones are dropped, so a program that never reads them does not grow.
constexpr std::size_t MaxQueuedChars = 256;

InputState& Input();
void QueueChar(int ch);
// A key went down or up; presses of Backspace, Enter and Esc also queue 8, 13 and 27.
void SetKeyState(int key, bool down, bool repeat);

// SDL back-end (input_sdl.cpp): pumps the event queue into the state; opens joysticks once.
void PumpSdlEvents();
void OpenSdlJoysticks();
void ReopenSdlJoysticks();
void CloseSdlInput();

// Headless back-end (headless.cpp): opens the joysticks plugged in by the script so far.
void OpenHeadlessJoysticks();

// The window size in the units of mouse positions (window pixels), for the virtual mapping.
void MouseWindowSize(float& width, float& height);

}  // namespace platform::detail
