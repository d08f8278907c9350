// Internal to platform/: the headless back-end's operations, which its table (headless/backend.cpp)
// puts in the slots of detail::Driver, and the resets of its scripted state (headless::Reset).
// It never touches a window, an audio device, the system clipboard or another process: the clock,
// input and display are scripted, dialogs and process starts recorded, and the canvas is real pixels.
#pragma once
#include "platform/graphics.h"
#include "platform/process.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::detail::headless {

// Display (headless/display.cpp): a software renderer on a surface in memory.
bool Open(int width, int height, int depth, int hertz);
void Close();
void Present(int sync);
DisplayMode Desktop();
std::vector<DisplayMode> Modes();
int RefreshRate();
void ResetDisplay();

// Input (headless/input.cpp): opens the joysticks plugged in by the script so far.
void OpenJoysticks();

// Clock (headless/clock.cpp).
std::int64_t Counter();
double Milliseconds();
void Delay(double ms);

// System (headless/system.cpp): a private clipboard; End records the code and throws ProgramEnd.
std::string GetClipboard();
void SetClipboard(const std::string& text);
[[noreturn]] void End(int code);
void ResetSystem();

// Dialogs and process starts, recorded (headless/dialogs.cpp, headless/process.cpp).
bool Confirm(const std::string& text, bool serious);
void Notify(const std::string& text, bool serious);
bool Start(const ProcessStart& start, std::string* why);

}  // namespace platform::detail::headless
