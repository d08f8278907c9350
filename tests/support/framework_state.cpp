/*
 * Puts the framework's process-wide switches and headless back-end back to their starting values,
 * and drives the current engine a step or a whole pass at a time, each followed by a render.
 */
#include "tests/support/framework_state.h"

#include "framework/gui/guipage.h"
#include "framework/media/decode_ahead.h"
#include "framework/scene/engine.h"
#include "framework/settings.h"
#include "framework/system/input.h"
#include "platform/headless.h"
#include "platform/image.h"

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
    DropSpriteImagesAhead();
    platform::SetTextureTimePerFrame(0);
}

// Calls the engine's Update directly, which bypasses the timing that EngineUpdate runs;
// CurrentEngine must already be set.
void StepAndRender(int count) {
    for (int i = 0; i < count; ++i) {
        CurrentEngine->Update();
        EngineRender();
    }
}

void PassAndRender(int count) {
    for (int i = 0; i < count; ++i) {
        EngineUpdate();
        EngineRender();
    }
}

}  // namespace testsupport
