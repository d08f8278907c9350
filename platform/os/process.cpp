// Detached starts by double fork: the intermediate child makes a new session, forks the program and
// exits at once, so the starter reaps it immediately and the program is adopted by init. Watched
// starts (the elevation through pkexec) fork once and watch the child until it is the program or
// has ended. Between fork and exec only async-signal-safe calls run (the starter may have threads):
// everything the child needs (argv, envp, user ids) is prepared before the first fork. A
// close-on-exec pipe reports an exec failure back to the starter.
#include "platform/process.h"

#include "platform/detail/driver.h"
#include "platform/detail/watched_start.h"
#include "platform/files.h"
#include "platform/os/os.h"
#include "platform/os/termination.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace platform {

namespace {

struct RunAs {
    bool Switch = false;
    uid_t Uid = 0;
    gid_t Gid = 0;
    std::string Name;
};

// Whether the environment entry names one of the folders of the base-directory scheme
// (XDG_DATA_HOME, XDG_CONFIG_DIRS and every other XDG_..._HOME and XDG_..._DIRS) or TMPDIR: the
// folders of the user this process runs as, which a program started as another user must not
// write into. XDG_RUNTIME_DIR, the folder a Wayland display lives in, is none of them.
bool NamesUsersFolder(std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('='));
    return name == "TMPDIR" || (name.starts_with("XDG_") && (name.ends_with("_HOME") || name.ends_with("_DIRS")));
}

// Whom a start runs as: this process's user, or, when this process is root and was raised
// through pkexec (PKEXEC_UID is set), the user who asked, with that user's HOME, USER and LOGNAME
// put into env, and none of root's folders (NamesUsersFolder), so the program finds that user's
// own defaults; the display variables stay. A run that root started directly (no PKEXEC_UID)
// starts programs as root: root asked. False, with the reason in why, when PKEXEC_UID names no
// user that can be settled.
bool SettleUser(std::vector<std::string>& env, RunAs& who, std::string& why) {
    who.Uid = ::geteuid();
    who.Gid = ::getegid();
    if (who.Uid != 0) return true;
    const char* pkexecUid = std::getenv("PKEXEC_UID");
    if (!pkexecUid) return true;
    char* end = nullptr;
    errno = 0;
    const unsigned long long uid = std::strtoull(pkexecUid, &end, 10);
    if (end == pkexecUid || *end != '\0' || pkexecUid[0] < '0' || pkexecUid[0] > '9' || errno != 0 ||
        uid >= 0xffffffffull) {
        why = "the user who asked for administrator rights is not known (PKEXEC_UID is not a user number)";
        return false;
    }
    if (uid == 0) return true;  // root asked
    passwd pw{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid_t(uid), &pw, buffer.data(), buffer.size(), &found) != 0 || !found) {
        why = "the user who asked for administrator rights is not known (user " + std::to_string(uid) +
              ", PKEXEC_UID, is not known on this system)";
        return false;
    }
    who.Switch = true;
    who.Uid = pw.pw_uid;
    who.Gid = pw.pw_gid;
    who.Name = pw.pw_name;
    auto set = [&env](const std::string& name, const std::string& value) {
        for (std::string& e : env)
            if (e.rfind(name + "=", 0) == 0) {
                e = name + "=" + value;
                return;
            }
        env.push_back(name + "=" + value);
    };
    set("HOME", pw.pw_dir);
    set("USER", pw.pw_name);
    set("LOGNAME", pw.pw_name);
    std::erase_if(env, [](const std::string& e) { return e.rfind("PKEXEC_UID=", 0) == 0 || NamesUsersFolder(e); });
    return true;
}

// Judges a start as a real one is judged, recorded or not: an absolute path, and a user to run as
// (SettleUser), with the environment the program gets.
bool Judge(const ProcessStart& start, std::vector<std::string>& env, RunAs& who, std::string* why) {
    if (start.Path.empty() || start.Path[0] != '/') return false;
    env.clear();
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    std::string reason;
    if (SettleUser(env, who, reason)) return true;
    if (why) *why = reason;
    return false;
}

[[noreturn]] void ChildFail(int pipeFd) {
    int error = errno;
    ssize_t ignored = ::write(pipeFd, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

// Everything the child needs, prepared before the fork.
struct Prepared {
    RunAs Who;
    std::vector<std::string> Env;
    std::vector<char*> Argv, Envp;
    std::vector<gid_t> Groups;
    int LastFile = 65536;  // the highest descriptor to close when close_range cannot mark them all
    bool OneByOne = false;
};

bool Prepare(const ProcessStart& start, Prepared& p, std::string* why) {
    if (!Judge(start, p.Env, p.Who, why)) return false;
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        p.LastFile = int(std::min<rlim_t>(files.rlim_cur, 1 << 20));
    p.OneByOne = detail::os::closeFilesOneByOne;
    p.Groups.resize(256);
    int groupCount = int(p.Groups.size());
    if (p.Who.Switch && ::getgrouplist(p.Who.Name.c_str(), p.Who.Gid, p.Groups.data(), &groupCount) < 0) groupCount = 0;
    p.Groups.resize(std::size_t(std::max(groupCount, 0)));
    p.Argv.push_back(const_cast<char*>(start.Path.c_str()));
    for (const std::string& a : start.Args) p.Argv.push_back(const_cast<char*>(a.c_str()));
    p.Argv.push_back(nullptr);
    for (std::string& e : p.Env) p.Envp.push_back(e.data());
    p.Envp.push_back(nullptr);
    return true;
}

// In the child, in its own session: lets go of our files, takes on the user and becomes the program;
// a failure goes to the report pipe. Only async-signal-safe calls.
[[noreturn]] void BecomeProgram(const Prepared& p, int report) {
    // Our open files (sockets, the audio device) are not the program's business. Kernels before
    // 5.11 cannot mark them all close-on-exec at once: then they are closed one by one, all but
    // the report pipe (which closes on exec by itself).
    if (p.OneByOne || ::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) != 0)
        for (int fd = 3; fd < p.LastFile; ++fd)
            if (fd != report) ::close(fd);
    if (p.Who.Switch) {
        if (::setgroups(p.Groups.size(), p.Groups.data()) != 0 || ::setgid(p.Who.Gid) != 0 || ::setuid(p.Who.Uid) != 0)
            ChildFail(report);
    }
    ::execve(p.Argv[0], p.Argv.data(), p.Envp.data());
    ChildFail(report);
}

// Forks a child in a session of its own that becomes the program; when detached, through a middle
// child that forks the program and exits at once. The child's pid (-1 when there is none), and in
// report the read end of the pipe that reports a failed exec.
pid_t ForkProgram(const Prepared& p, bool detached, int& report) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        return -1;
    }
    if (child == 0) {
        ::close(pipe[0]);
        if (::setsid() < 0) ChildFail(pipe[1]);
        if (detached) {
            const pid_t program = ::fork();
            if (program < 0) ChildFail(pipe[1]);
            if (program > 0) ::_exit(0);
        }
        BecomeProgram(p, pipe[1]);
    }
    ::close(pipe[1]);
    report = pipe[0];
    return child;
}

// Waits for the child to exec or fail: true once the report pipe closed with nothing in it; else
// why (when given) says what failed.
bool Executed(int report, std::string* why) {
    int error = 0;
    ssize_t got;
    while ((got = ::read(report, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report);
    if (got != 0 && why) *why = std::string("it could not be executed (") + std::strerror(error) + ")";
    return got == 0;
}

// The name the system keeps for the process (at most 15 bytes); empty when it cannot be read.
std::string ProcessName(pid_t pid) {
    char name[64] = {};
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/comm").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const ssize_t got = ::read(fd, name, sizeof name - 1);
    ::close(fd);
    std::string text(name, std::size_t(std::max<ssize_t>(got, 0)));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// What a look at the watched child finds: the name the system keeps for it (for tests, through the
// look they set).
std::string LookAt(pid_t child) {
    std::string name = ProcessName(child);
    if (const detail::ProcessNameLook look = detail::watchedStartLook.load()) name = look(long(child), name);
    return name;
}

// A watched start: one fork, the child in a session of its own, then watched until it has become
// start.AwaitProgram (true) or has ended (false for 125, 126 or 127). The window's events are
// fetched meanwhile; a termination request ends the wait.
bool SpawnWatched(const ProcessStart& start, const Prepared& p, std::string* why) {
    int report = -1;
    const pid_t child = ForkProgram(p, false, report);
    if (child < 0) return false;
    if (!Executed(report, why)) {
        // The child ends at once. Until then it is a copy of this process under our own name,
        // which may well be the awaited one (the launcher awaits "launcher"): nothing started.
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return false;
    }
    // The kernel gives a program its name a moment after the exec that closed the report pipe, so
    // a first look may still find our own: the awaited name counts once seen in two looks in a row.
    const std::string awaited = start.AwaitProgram.substr(0, 15);
    int seen = 0;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) {
            const int code = ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            const bool refused = code >= 125 && code <= 127;
            if (refused && why)
                *why = code == 126 ? "it was not allowed, or the password prompt was dismissed"
                                   : "it could not be started (exit status " + std::to_string(code) + ")";
            return !refused;
        }
        seen = ended == 0 && LookAt(child) == awaited ? seen + 1 : 0;
        if (seen == 2) return true;
        if (detail::TerminationRequested()) return true;
        detail::CurrentDriver().PumpEvents();
        ::usleep(20000);
    }
}

}  // namespace

bool SpawnDetached(const ProcessStart& start, std::string* why) {
    Prepared p;
    if (!Prepare(start, p, why)) return false;
    if (!start.AwaitProgram.empty()) return SpawnWatched(start, p, why);
    int report = -1;
    const pid_t middle = ForkProgram(p, true, report);
    if (middle < 0) return false;
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // Nothing to read means exec closed the pipe: the program runs.
    return Executed(report, why) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

bool Start(const ProcessStart& start, std::string* why) { return detail::CurrentDriver().Start(start, why); }

}  // namespace

namespace detail::os {

bool JudgeStart(const ProcessStart& start, long& uid, std::string* why) {
    std::vector<std::string> env;
    RunAs who;
    if (!Judge(start, env, who, why)) return false;
    uid = long(who.Uid);
    return true;
}

}  // namespace detail::os

bool StartDetached(const std::string& path, const std::vector<std::string>& args, std::string* why) {
    return Start({path, args}, why);
}

ProcessStart ElevatedCommand(const std::string& path, const std::vector<std::string>& args, bool folderWritable) {
    if (folderWritable) return {path, args};
    // pkexec clears the environment; env puts back what the elevated window needs, and nothing
    // that would let libraries running as root write into the user's home (XDG_CONFIG_HOME and
    // the like). The folder goes in as an option and the program as "./name", so that no "=" in
    // the path can be read as a setting.
    const std::string folder = ExtractFolder(path), name = StripFolder(path);
    if (folder.empty() || folder[0] != '/' || name.empty() || name.find('=') != std::string::npos) return {};
    ProcessStart start{"/usr/bin/pkexec", {"/usr/bin/env", "--chdir=" + folder}, name};
    for (const char* variable :
         {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QUELLAR_DIALOG_ANSWERS"}) {
        if (const char* value = std::getenv(variable)) start.Args.push_back(std::string(variable) + "=" + value);
    }
    start.Args.push_back("./" + name);
    start.Args.insert(start.Args.end(), args.begin(), args.end());
    return start;
}

bool StartElevated(const std::string& path, const std::vector<std::string>& args) {
    ProcessStart start = ElevatedCommand(path, args, FolderWritable(ExtractFolder(path)));
    return Start(start, nullptr);
}

}  // namespace platform
