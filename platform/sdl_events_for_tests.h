// For tests of the SDL back-end only: puts events into SDL's own queue, so the event translation
// (scancodes, typed text, window and mouse events) is exercised exactly as real input would be.
#pragma once

namespace platform::sdlevents {

void PushKey(int scancode, bool down, bool repeat = false);
void PushText(const char* utf8);
void PushMouseMotion(int windowX, int windowY);
void PushMouseButton(int button, bool down, int windowX, int windowY);  // 1 left, 2 right, 3 middle
void PushWheel(int steps);
void PushCloseRequest();
void PushFocus(bool gained);

}  // namespace platform::sdlevents
