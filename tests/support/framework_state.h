// Puts the framework's process-wide state back to a fresh start between tests: the headless
// back-end, the input latches, the widget joystick repeat, the engine's global switches, the
// sprite images made ahead and the textures made between frames.
// AutoMouseEnabled is left off (tests of the pointer switch it on themselves).
#pragma once

namespace testsupport {

void ResetFrameworkState();

}  // namespace testsupport
