// For tests of the SDL back-end only: puts events into SDL's own queue, so the event translation
// (scancodes, typed text, window and mouse events) is exercised exactly as real input would be.
#pragma once
#include "platform/pixmap.h"

namespace platform::sdlevents {

void PushKey(int scancode, bool down, bool repeat = false);
void PushText(const char* utf8);
void PushMouseMotion(int windowX, int windowY);
void PushMouseButton(int button, bool down, int windowX, int windowY);  // 1 left, 2 right, 3 middle
void PushWheel(int steps);
void PushCloseRequest();
void PushFocus(bool gained);
// A virtual joystick with 4 buttons, opened as port 0 (false when SDL cannot make one); and gone again.
bool AttachJoystick();
void DetachJoystick();
void PushJoyButton(int port, int button, bool down);
// A button of the virtual joystick goes down or up as its device reports it (SDL makes the event).
void SetJoystickButton(int button, bool down);
// The button's release went to a window that had closed: SDL still believes the button down while
// the pointer has it up, as the program finds when its next window opens.
void ReleaseLostWithWindow(int button);

// What the window of the open graphics shows, after what was drawn has been sent: its size (in the
// units of mouse positions) and the pixels its renderer drew (opaque), at the renderer's size.
struct ShownWindow {
    int Width = 0, Height = 0;
    Pixmap Pixels;
};
ShownWindow Shown();
// The window of the open graphics changes its size, as a window manager may change it.
void ResizeWindow(int width, int height);

}  // namespace platform::sdlevents
