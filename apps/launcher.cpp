// The update manager's program entry: its own folder is the installation it updates.
#include "launcher/launcher.h"
#include "platform/files.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    platform::ChangeFolder(platform::ProgramFolder());
    std::vector<std::string> args(argv + 1, argv + argc);
    return LauncherMain(args);
}
