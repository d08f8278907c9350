// Termination requests by signal. The handler only records the request and wakes a watching thread;
// the program ends itself through AppTerminate at its next check. The thread covers the two ways
// that check may never come: a dialog, whose child process it ends, and anything else that blocks,
// after which it ends the program itself.
#include "platform/os/termination.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace platform::detail {

namespace {

// What the program gets to end itself before the watcher ends it (the promise is a second).
constexpr auto kGraceTime = std::chrono::milliseconds(900);
constexpr auto kWatchStep = std::chrono::milliseconds(20);

std::atomic<int> requestSignal{0};
int wakeRead = -1, wakeWrite = -1;
pid_t owner = 0;

// Used by the watcher until the process is gone, so never destroyed (not even by exit).
struct Dialogs {
    std::mutex Lock;
    bool Open = false;
    std::vector<pid_t> ChildrenBefore;
};
Dialogs& OpenDialogs() {
    static Dialogs* dialogs = new Dialogs;
    return *dialogs;
}

void OnSignal(int signal) {
    const int savedErrno = errno;
    if (::getpid() != owner) {
        // A child that has not started its own program yet (a dialog's box, say): the signal ends it.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        errno = savedErrno;
        return;
    }
    int none = 0;
    requestSignal.compare_exchange_strong(none, signal);
    const char wake = 1;
    [[maybe_unused]] ssize_t written = ::write(wakeWrite, &wake, 1);
    errno = savedErrno;
}

std::vector<pid_t> ChildProcesses() {
    std::vector<pid_t> children;
    const pid_t self = ::getpid();
    DIR* proc = ::opendir("/proc");
    if (!proc) return children;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || pid <= 0) continue;
        std::ifstream file(std::string("/proc/") + entry->d_name + "/stat");
        std::string stat;
        std::getline(file, stat);
        // "pid (name) state ppid ...": the name may hold anything, so read after its last ')'.
        const std::size_t name = stat.rfind(')');
        if (name == std::string::npos) continue;
        std::istringstream fields(stat.substr(name + 1));
        char state = 0;
        long parent = 0;
        if (fields >> state >> parent && parent == self) children.push_back(pid_t(pid));
    }
    ::closedir(proc);
    return children;
}

void EndDialogChildren() {
    Dialogs& dialogs = OpenDialogs();
    std::lock_guard guard(dialogs.Lock);
    if (!dialogs.Open) return;
    for (pid_t child : ChildProcesses())
        if (std::find(dialogs.ChildrenBefore.begin(), dialogs.ChildrenBefore.end(), child) ==
            dialogs.ChildrenBefore.end())
            ::kill(child, SIGKILL);
}

void Watch() {
    char wake = 0;
    while (::read(wakeRead, &wake, 1) < 0 && errno == EINTR) {
    }
    const auto deadline = std::chrono::steady_clock::now() + kGraceTime;
    while (std::chrono::steady_clock::now() < deadline) {
        EndDialogChildren();
        std::this_thread::sleep_for(kWatchStep);
    }
    const int signal = requestSignal.load();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void WatchTerminationRequests() {
    static std::once_flag once;
    std::call_once(once, [] {
        int wake[2];
        if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
        wakeRead = wake[0];
        wakeWrite = wake[1];
        // The watcher waits on the pipe; only the handler's end must never block.
        ::fcntl(wakeRead, F_SETFL, ::fcntl(wakeRead, F_GETFL) & ~O_NONBLOCK);
        owner = ::getpid();
        std::thread(Watch).detach();
        struct sigaction action {};
        action.sa_handler = OnSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
    });
}

bool TerminationRequested() { return requestSignal.load() != 0; }

DialogChildren::DialogChildren() {
    Dialogs& dialogs = OpenDialogs();
    std::lock_guard guard(dialogs.Lock);
    dialogs.ChildrenBefore = ChildProcesses();
    dialogs.Open = true;
}

DialogChildren::~DialogChildren() {
    Dialogs& dialogs = OpenDialogs();
    std::lock_guard guard(dialogs.Lock);
    dialogs.Open = false;
}

}  // namespace platform::detail
