// Controls of the headless back-end, for tests: scripted clock, input and display refresh rate.
// These calls only affect the headless back-end.
#pragma once
#include <cstdint>
#include <optional>

namespace platform::headless {

void Reset();                       // clears input, sets the clock to 0, refresh 60, forgets events
void SetTime(double ms);            // the clock's reading
void AdvanceTime(double ms);
void SetRefreshRate(int hertz);     // the display's refresh rate (0 is reported as 0)
void SetDesktop(int width, int height, int depth, int hertz);

void SetKey(int key, bool down);
void TypeChar(int ch);
void SetMouseButton(int button, bool down);
void SetMousePosition(float windowX, float windowY);  // window pixels
void SetMouseWheel(int z);
int AddJoystick();                  // returns the port; only joysticks added before ResetJoysticks count
void SetJoyButton(int port, int button, bool down);
void SetJoyAxes(int port, float x, float y);

void SetSuspended(bool suspended);
void RequestClose();                // the window's close button

std::optional<int> RecordedEnd();   // the code passed to End, if it was called
int FlipCount();                    // presents since Reset

}  // namespace platform::headless
