// The one table from the keyboard's scancodes (USB usage numbers, as SDL reports them) to the
// Windows virtual-key codes the framework uses, by US key position.
#pragma once

namespace platform {

// The virtual-key code of a scancode; 0 for scancodes without one (and for anything out of range).
int KeyFromScancode(int scancode);

// The key codes that stand for either side of a modifier pair.
constexpr int ShiftKey = 16, ControlKey = 17, AltKey = 18;
constexpr int LeftShiftKey = 160, RightShiftKey = 161, LeftControlKey = 162, RightControlKey = 163,
              LeftAltKey = 164, RightAltKey = 165;

}  // namespace platform
