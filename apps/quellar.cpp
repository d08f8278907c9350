// The game's program entry: makes the program's own folder the current one (so every relative
// path names a file of the installation), registers the built-in files, the stream font loader
// and the default sprite image, opens the game's window with its icon and runs a default engine
// with fixed-step timing. The window's close button and left Ctrl+Q end it. A run-time error
// (an image the game relies on that cannot be opened) ends the program with its text and 255.
#include "framework/engine.h"
#include "framework/fonts.h"
#include "framework/graphics_utils.h"
#include "framework/guipage.h"
#include "framework/runtime_error.h"
#include "framework/settings.h"
#include "framework/spriteimage.h"
#include "platform/builtin_files.h"
#include "platform/files.h"
#include "platform/graphics.h"

int main() {
    return RunCatchingRuntimeErrors([] {
        platform::ChangeFolder(platform::ProgramFolder());
        platform::RegisterBuiltinFiles();
        RegisterStreamFontLoader();
        InitSpriteImages();
        ReadDesktopMode();
        InitGuiJoysticks();
        if (!platform::OpenGraphics(1152, 768)) return 1;
        platform::SetWindowTitle("Quellar");
        SetWindowIcon("quellar.ico");
        TimingSwitch = 1;
        DefaultEngine = New<mTEngine>();
        return int(EngineRun());
    });
}
