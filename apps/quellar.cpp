// The game's program entry. Until the game's start-up exists it opens the game's window and runs
// a default engine with fixed-step timing; the window's close button and left Ctrl+Q end it.
#include "framework/engine.h"
#include "framework/settings.h"
#include "platform/graphics.h"

int main() {
    if (!platform::OpenGraphics(1152, 768)) return 1;
    TimingSwitch = 1;
    DefaultEngine = New<mTEngine>();
    return EngineRun();
}
