// Starting other programs. Never through a shell: the program is an absolute path and every
// argument reaches it as one argv entry, exactly as given. A started program runs in a session of
// its own and is not waited for (a double fork leaves no zombie), so it outlives its starter.
// The headless back-end records starts instead of performing them (see headless below), after
// deciding whom they would run as exactly as a real start does.
#pragma once
#include <string>
#include <vector>

namespace platform {

struct ProcessStart {
    std::string Path;
    std::vector<std::string> Args;  // without argv[0]
    // Refuse the start rather than let the program run as root (see StartUnprivileged).
    bool NeverAsRoot = false;
    // Recorded starts: the user id the program runs (or would run) as.
    long Uid = -1;
};

// Starts the program detached. True when it was executed (a missing or non-executable program
// gives false). When this process runs as root and PKEXEC_UID is set (it was elevated through
// pkexec), the program runs as that user, with the user's HOME, USER and LOGNAME; a PKEXEC_UID
// that names no known user gives false, and nothing is started.
bool StartDetached(const std::string& path, const std::vector<std::string>& args = {});
// The same, but never as root: when this process runs as root, the program runs as the user who
// elevated it through pkexec (PKEXEC_UID) and only when that user is known and not root.
// Otherwise nothing is started, false is returned and why says what was missing.
bool StartUnprivileged(const std::string& path, const std::vector<std::string>& args, std::string& why);

// Starts the program with the rights to write its installation folder (the program's own folder):
// directly when that folder is writable, otherwise through pkexec, which is handed only what the
// elevated window needs: the display variables (DISPLAY, XAUTHORITY, WAYLAND_DISPLAY and the
// XDG_RUNTIME_DIR that a Wayland display lives in) and QUELLAR_DIALOG_ANSWERS.
bool StartElevated(const std::string& path, const std::vector<std::string>& args = {});
// What StartElevated runs, given whether the installation folder is writable. Through pkexec it is
// /usr/bin/env, which changes to the program's folder and starts it there as "./name", so that
// no folder of the path can be read as a variable setting; a name containing "=" cannot be started
// that way (the Path is then empty, and the start fails).
ProcessStart ElevatedCommand(const std::string& path, const std::vector<std::string>& args, bool folderWritable);

// The real start, whatever the back-end (StartDetached records instead when headless). False, with
// the reason in why when given, when the user to run as cannot be settled.
bool SpawnDetached(const ProcessStart& start, std::string* why = nullptr);

// For tests: starts then close the starter's open files one by one, as on kernels whose
// close_range cannot mark them close-on-exec (before 5.11).
void CloseFilesOneByOneForTests(bool on);

namespace headless {
// Starts recorded by the headless back-end, oldest first.
std::vector<ProcessStart> RecordedProcessStarts();
void ClearProcessStarts();
}  // namespace headless

}  // namespace platform
