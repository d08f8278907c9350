#include "tests/support/framework_state.h"

#include "framework/gui/guipage.h"
#include "framework/scene/engine.h"
#include "framework/settings.h"
#include "framework/system/input.h"
#include "platform/headless.h"

namespace testsupport {

void ResetFrameworkState() {
    platform::headless::Reset();
    ResetInputLatches();
    ResetGuiJoyRepeat();
    JoystickCount = 0;
    TimingSwitch = 0;
    DeltaTimingSwitch = 0;
    AutoSetEnabled = 1;
    AutoMouseEnabled = 0;
    GuiMouseMode = 1;
}

}  // namespace testsupport
