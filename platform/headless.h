// Controls of the headless back-end, for tests: scripted clock, input and display refresh rate.
// These calls only affect the headless back-end.
#pragma once
#include "platform/graphics.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::headless {

// Clears input and joysticks, sets the clock to 0, refresh 60, the default desktop, forgets the
// recorded end and the flip count, and puts the render state back to its defaults.
void Reset();
void SetTime(double ms);  // the clock's reading
void AdvanceTime(double ms);
void SetRefreshRate(int hertz);                                // what GraphicsHertz reports (0 is reported as 0)
void SetDesktop(int width, int height, int depth, int hertz);  // a rate of 0 is reported as 60
// The full-screen modes GraphicsModes reports, in this order; an empty list restores the
// built-in one (a few common sizes at the desktop's rate, plus the desktop's own mode).
void SetGraphicsModes(const std::vector<DisplayMode>& modes);

// The state the program reads from now on. A press of 8, 13 or 27 also queues that character, as
// a real key does. Letting go here is at once, as a release the program has already read the press
// for; the Tap calls press and let go in one pump, so the press waits for the program as a quick
// real tap does (platform/input.h).
void SetKey(int key, bool down);
void TapKey(int key);
void TypeChar(int ch);
void SetMouseButton(int button, bool down);
void TapMouseButton(int button);
// The button's release as the system brings it after its press: applied at once when a query has
// seen the press, else it waits as a quick tap's does (platform/input.h).
void ReleaseMouseButton(int button);
void SetMousePosition(float windowX, float windowY);  // window pixels
void SetMouseWheel(int z);
// Plugs in a joystick and returns its port. The program sees the joysticks plugged in when it opens
// them: on its first joystick query after Reset, or at platform::ResetJoysticks().
int AddJoystick();
void SetJoyButton(int port, int button, bool down);
void TapJoyButton(int port, int button);
void SetJoyAxes(int port, float x, float y);  // clamped to -1..1
void SetJoyHat(int port, int direction);      // -1 centred, 0-7 clockwise from up

void SetSuspended(bool suspended);
void RequestClose();  // the window's close button

std::optional<int> RecordedEnd();  // the code passed to End, if it was called
int FlipCount();                   // presents since Reset
// Frames drawn scaled or turned that the software renderer keeps ready as textures.
std::size_t PreparedFrames();
// Image textures (a page of frames each) made so far by the running program.
std::size_t TexturesMade();
// Frames blended onto the canvas by the drawing code itself, not the renderer, since Reset; and a
// switch that leaves every blend to the renderer (to compare the two).
std::size_t BlendedDirectly();
void BlendWithTheRenderer(bool always);

}  // namespace platform::headless
