// The platform's back-end choice. Everything in platform/ works through one of two back-ends:
//  - SDL: a real window, the SDL renderer, real input, the real clock and real dialogs;
//  - headless: an off-screen software canvas (real pixel work, readable by tests), scripted input,
//    a scripted clock and display refresh rate, recorded dialogs, process starts and program end.
// Each fills one table of operations (platform/detail/driver.h) from its own folder, platform/sdl/
// or platform/headless/; everything above the table is shared. The back-end is chosen once, before
// graphics are opened: explicitly by tests, or by the environment variable QUELLAR_HEADLESS=1.
#pragma once

namespace platform {

enum class Backend { Sdl, Headless };

// Chooses the back-end. Call before anything else of the platform; later calls are ignored
// once a facility has started. Returns the back-end in force.
Backend SelectBackend(Backend wanted);
// The back-end in force (chosen from QUELLAR_HEADLESS on first use if none was selected).
Backend CurrentBackend();
bool IsHeadless();

}  // namespace platform
