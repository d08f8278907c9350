// Internal to platform/: the headless back-end. Its operations fill the slots of detail::Driver
// (headless/backend.cpp, headless/display.cpp); the script is what a test sets and reads through
// the controls of platform/headless.h (headless/controls.cpp), which only tests link.
// It never touches a window, an audio device, the system clipboard or another process: the clock,
// input and display are scripted, dialogs, process starts and the program's end recorded, and the
// canvas is real pixels.
#pragma once
#include "platform/detail/input_state.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/process.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::detail::headless {

struct Script {
    // Display.
    int RefreshRate = 60;  // what GraphicsHertz reports
    DisplayMode Desktop{1920, 1080, 32, 60};
    std::vector<DisplayMode> Modes;  // empty: a built-in list
    int Flips = 0;                   // presents since the last reset
    // Input: the joysticks plugged in; the program sees them when it opens its joysticks.
    std::vector<JoystickState> Plugged;
    // Clock: Delay advances it.
    double Time = 0.0;
    // The program's end and a private clipboard.
    std::optional<int> End;
    std::string Clipboard;
    // Dialogs and process starts, which a worker thread may ask for too: under Lock.
    std::mutex Lock;
    std::deque<bool> Answers;
    bool DialogsCannotShow = false;  // as where no message box can be shown
    std::vector<platform::headless::DialogRecord> Dialogs;
    std::vector<ProcessStart> Starts;
    std::deque<bool> StartResults;  // whether the next starts happen; none left: they do
};
Script& TheScript();

// Display (headless/display.cpp): a software renderer on a surface in memory.
bool Open(int width, int height, int depth, int hertz);
void Close();
void Present(int sync);
std::vector<DisplayMode> Modes();

}  // namespace platform::detail::headless
