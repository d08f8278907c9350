// The one table from the keyboard's scancodes (USB usage numbers, as SDL reports them) to the
// Windows virtual-key codes the framework uses, by US key position.
#pragma once
#include "platform/input.h"  // the key codes

namespace platform {

// The virtual-key code of a scancode; 0 for scancodes without one (and for anything out of range).
int KeyFromScancode(int scancode);

}  // namespace platform
