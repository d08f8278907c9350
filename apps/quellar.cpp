// The game's program entry: makes the program's own folder the current one (so every relative
// path names a file of the installation) and hands over to the game's main body. A run-time error
// (an image the game relies on that cannot be opened) ends the program with its text and 255.
#include "framework/runtime_error.h"
#include "game/startup/gamemain.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    return RunCatchingRuntimeErrors([&] {
        platform::ChangeFolder(platform::ProgramFolder());
        GameMain(std::vector<std::string>(argv + 1, argv + argc));
        return 0;
    });
}
