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
    // A watched start (the elevation through pkexec): not detached but a child of ours, in a session
    // of its own, watched until it has become the program of this name (its process name, as the
    // system keeps it: at most 15 bytes) or has ended. An end with 125, 126 or 127 (pkexec: dismissed,
    // not authorised, not found; env: no such folder or program) means the program never started.
    // Empty: a detached start.
    std::string AwaitProgram = {};
    // Recorded starts: the user id the program runs (or would run) as, and whether it started (a
    // test's script may make starts fail).
    long Uid = -1;
    bool Started = true;
};

// Starts the program detached. True when it was executed (a missing or non-executable program
// gives false). It runs as this process's user, but for one case: when this process runs as root
// and PKEXEC_UID is set (it was raised through pkexec), the program runs as the user who asked,
// with that user's HOME, USER, LOGNAME and groups, and without this run's folder variables
// (XDG_DATA_HOME, XDG_CONFIG_HOME, every other XDG_..._HOME and XDG_..._DIRS, and TMPDIR), so
// that it finds that user's own folders; the display variables (DISPLAY, XAUTHORITY,
// WAYLAND_DISPLAY, XDG_RUNTIME_DIR) and the rest of the environment stay. A PKEXEC_UID that is no
// number or names no known user gives false, nothing is started, and why (when given) says what
// was wrong. So a program is never started with more rights than the user who asked for this one:
// a run that root started directly starts programs as root, with the environment as it is.
bool StartDetached(const std::string& path, const std::vector<std::string>& args = {}, std::string* why = nullptr);
// Starts the program with the rights to write its installation folder (the program's own folder):
// directly when that folder is writable, otherwise through pkexec, which is handed only what the
// elevated window needs: the display variables (DISPLAY, XAUTHORITY, WAYLAND_DISPLAY and the
// XDG_RUNTIME_DIR that a Wayland display lives in) and QUELLAR_DIALOG_ANSWERS. True once the
// program runs; false when it did not start: a direct start that could not be executed, or pkexec
// refused, dismissed or missing. Through pkexec this waits, the window's events being fetched
// meanwhile, until pkexec has run the program or ended (see ProcessStart::AwaitProgram); a
// termination request ends the wait (and counts as started: nothing is known to have failed).
bool StartElevated(const std::string& path, const std::vector<std::string>& args = {});
// What StartElevated runs, given whether the installation folder is writable. Through pkexec it is
// /usr/bin/env, which changes to the program's folder and starts it there as "./name", so that
// no folder of the path can be read as a variable setting; a name containing "=" cannot be started
// that way (the Path is then empty, and the start fails).
ProcessStart ElevatedCommand(const std::string& path, const std::vector<std::string>& args, bool folderWritable);

// The real start, whatever the back-end (StartDetached records instead when headless): detached,
// or watched when start.AwaitProgram is set. False, with the reason in why when given, when the user
// to run as cannot be settled or the program did not start.
bool SpawnDetached(const ProcessStart& start, std::string* why = nullptr);

// For tests: starts then close the starter's open files one by one, as on kernels whose
// close_range cannot mark them close-on-exec (before 5.11).
void CloseFilesOneByOneForTests(bool on);
// For tests: each look at the child of a watched start (whether it has become the awaited program)
// finds what look returns, given the child's process id and the name the system keeps for it, as a
// kernel that names a program late would show it; nullptr: that name.
void WatchedStartLooksForTests(std::string (*look)(long pid, const std::string& name));

namespace headless {
// Starts recorded by the headless back-end, oldest first (failed ones too, with Started false).
std::vector<ProcessStart> RecordedProcessStarts();
// Forgets the recorded starts and the scripted results.
void ClearProcessStarts();
// Whether the next starts happen, in order (as if the program could not be executed, or pkexec
// was refused); once the list is used up, starts happen.
void ScriptProcessStartResults(const std::vector<bool>& started);
}  // namespace headless

}  // namespace platform
