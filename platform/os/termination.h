// Internal to platform/: termination requests by signal (SIGTERM, SIGINT) for the SDL back-end.
// A request is reported by AppTerminate from then on, answers every later dialog with no, ends the
// child process of a dialog that is open (so the waiting dialog returns, counted as no), and when
// the program has still not ended itself shortly before a second is up, ends it there and then.
// Files are only ever replaced by temporary file and rename, so even that end leaves none
// half-written.
#pragma once

namespace platform::detail {

// Installs the handlers and the thread that watches them; once, later calls do nothing.
void WatchTerminationRequests();
bool TerminationRequested();

// While one lives, the process's new child processes belong to the dialog being shown (SDL shows
// its message boxes from a child process on X11, and waits for it).
class DialogChildren {
public:
    DialogChildren();
    ~DialogChildren();
    DialogChildren(const DialogChildren&) = delete;
    DialogChildren& operator=(const DialogChildren&) = delete;
};

}  // namespace platform::detail
