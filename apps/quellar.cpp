// The game's program entry: makes the program's own folder the current one (so every relative
// path names a file of the installation), registers the built-in files, opens the game's window
// and runs a default engine with fixed-step timing. The window's close button and left Ctrl+Q
// end it.
#include "framework/engine.h"
#include "framework/settings.h"
#include "platform/builtin_files.h"
#include "platform/files.h"
#include "platform/graphics.h"

int main() {
    platform::ChangeFolder(platform::ProgramFolder());
    platform::RegisterBuiltinFiles();
    if (!platform::OpenGraphics(1152, 768)) return 1;
    platform::SetWindowTitle("Quellar");
    TimingSwitch = 1;
    DefaultEngine = New<mTEngine>();
    return EngineRun();
}
