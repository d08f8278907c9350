// Puts the framework's process-wide state back to a fresh start between tests: the headless
// back-end, the input latches, the widget joystick repeat and the engine's global switches.
// AutoMouseEnabled is left off (tests of the pointer switch it on themselves).
#pragma once

namespace testsupport {

void ResetFrameworkState();

}  // namespace testsupport
