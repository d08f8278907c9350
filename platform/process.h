// Starting other programs. Never through a shell: the program is an absolute path and every
// argument reaches it as one argv entry, exactly as given. A started program runs in a session of
// its own and is not waited for (a double fork leaves no zombie), so it outlives its starter.
// The headless back-end records starts instead of performing them (see headless below).
#pragma once
#include <string>
#include <vector>

namespace platform {

struct ProcessStart {
    std::string Path;
    std::vector<std::string> Args;   // without argv[0]
};

// Starts the program detached. True when it was executed (a missing or non-executable program
// gives false). When this process runs elevated through pkexec, the program runs as the invoking
// user (PKEXEC_UID) with that user's HOME, USER and LOGNAME.
bool StartDetached(const std::string& path, const std::vector<std::string>& args = {});

// Starts the program with the rights to write its installation folder (the program's own folder):
// directly when that folder is writable, otherwise through pkexec, which is handed the display
// variables (DISPLAY, XAUTHORITY, WAYLAND_DISPLAY), the XDG folders and QUELLAR_DIALOG_ANSWERS.
bool StartElevated(const std::string& path, const std::vector<std::string>& args = {});
// What StartElevated runs, given whether the installation folder is writable.
ProcessStart ElevatedCommand(const std::string& path, const std::vector<std::string>& args, bool folderWritable);

// The real start, whatever the back-end (StartDetached records instead when headless).
bool SpawnDetached(const ProcessStart& start);

namespace headless {
// Starts recorded by the headless back-end, oldest first.
std::vector<ProcessStart> RecordedProcessStarts();
void ClearProcessStarts();
}  // namespace headless

}  // namespace platform
