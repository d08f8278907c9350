// Puts the framework's process-wide state back to a fresh start between tests: the headless
// back-end, the input latches, the widget joystick repeat, the engine's global switches, the
// sprite images made ahead and the textures made between frames.
// AutoMouseEnabled is left off (tests of the pointer switch it on themselves).
// Also here: the current engine driven as the run loop drives it, a pass at a time.
#pragma once

namespace testsupport {

void ResetFrameworkState();

// count times: one step of the current engine (the run loop's fixed step), then a render, in
// which widgets react as they are drawn.
void StepAndRender(int count = 1);
// count times: one whole pass of the engine (its timing, the steps due, keys and channels), then
// a render.
void PassAndRender(int count = 1);

}  // namespace testsupport
