// Detached starts by double fork: the intermediate child makes a new session, forks the program and
// exits at once, so the starter reaps it immediately and the program is adopted by init. Between
// fork and exec only async-signal-safe calls run (the starter may have threads): everything the
// child needs (argv, envp, user ids) is prepared before the first fork. A close-on-exec pipe
// reports an exec failure back to the starter.
#include "platform/process.h"

#include "platform/detail/driver.h"
#include "platform/files.h"
#include "platform/os/os.h"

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

extern char** environ;

namespace platform {

namespace {

struct RunAs {
    bool Switch = false;
    uid_t Uid = 0;
    gid_t Gid = 0;
    std::string Name;
};

// Whom a start runs as: this process's user, or, when this process is root and was elevated
// through pkexec, the user who asked (PKEXEC_UID), with that user's HOME, USER and LOGNAME put
// into env. False, with the reason in why, when that user cannot be settled, or when the program
// would run as root and must not.
bool SettleUser(bool neverAsRoot, std::vector<std::string>& env, RunAs& who, std::string& why) {
    who.Uid = ::geteuid();
    who.Gid = ::getegid();
    if (who.Uid != 0) return true;
    const char* pkexecUid = std::getenv("PKEXEC_UID");
    if (!pkexecUid) {
        if (!neverAsRoot) return true;
        why = "PKEXEC_UID is not set, so the user who asked for administrator rights is not known";
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long uid = std::strtoull(pkexecUid, &end, 10);
    if (end == pkexecUid || *end != '\0' || pkexecUid[0] < '0' || pkexecUid[0] > '9' || errno != 0 ||
        uid >= 0xffffffffull) {
        why = "PKEXEC_UID is not a user number";
        return false;
    }
    if (uid == 0) {
        if (!neverAsRoot) return true;
        why = "the user who asked for administrator rights (PKEXEC_UID) is root";
        return false;
    }
    passwd pw{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid_t(uid), &pw, buffer.data(), buffer.size(), &found) != 0 || !found) {
        why = "user " + std::to_string(uid) + " (PKEXEC_UID) is not known on this system";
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
    std::erase_if(env, [](const std::string& e) { return e.rfind("PKEXEC_UID=", 0) == 0; });
    return true;
}

// Judges a start as a real one is judged, recorded or not: an absolute path, and a user to run as
// (SettleUser), with the environment the program gets.
bool Judge(const ProcessStart& start, std::vector<std::string>& env, RunAs& who, std::string* why) {
    if (start.Path.empty() || start.Path[0] != '/') return false;
    env.clear();
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    std::string reason;
    if (SettleUser(start.NeverAsRoot, env, who, reason)) return true;
    if (why) *why = reason;
    return false;
}

[[noreturn]] void ChildFail(int pipeFd) {
    int error = errno;
    ssize_t ignored = ::write(pipeFd, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

bool SpawnDetached(const ProcessStart& start, std::string* why) {
    std::vector<std::string> env;
    RunAs who;
    if (!Judge(start, env, who, why)) return false;
    // The highest descriptor to close when close_range cannot mark them all (read before the fork).
    rlimit files{};
    const int lastFile = ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                             ? int(std::min<rlim_t>(files.rlim_cur, 1 << 20))
                             : 65536;
    const bool oneByOne = detail::os::closeFilesOneByOne;
    std::vector<gid_t> groups(256);
    int groupCount = int(groups.size());
    if (who.Switch && ::getgrouplist(who.Name.c_str(), who.Gid, groups.data(), &groupCount) < 0) groupCount = 0;

    std::vector<char*> argv, envp;
    argv.push_back(const_cast<char*>(start.Path.c_str()));
    for (const std::string& a : start.Args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    pid_t middle = ::fork();
    if (middle < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        ::close(report[0]);
        if (::setsid() < 0) ChildFail(report[1]);
        pid_t program = ::fork();
        if (program < 0) ChildFail(report[1]);
        if (program > 0) ::_exit(0);
        // Our open files (sockets, the audio device) are not the program's business. Kernels before
        // 5.11 cannot mark them all close-on-exec at once: then they are closed one by one, all but
        // the report pipe (which closes on exec by itself).
        if (oneByOne || ::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) != 0)
            for (int fd = 3; fd < lastFile; ++fd)
                if (fd != report[1]) ::close(fd);
        if (who.Switch) {
            if (::setgroups(std::size_t(groupCount), groups.data()) != 0 || ::setgid(who.Gid) != 0 ||
                ::setuid(who.Uid) != 0)
                ChildFail(report[1]);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ChildFail(report[1]);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    // Nothing to read means exec closed the pipe: the program runs.
    return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

bool StartDetached(const std::string& path, const std::vector<std::string>& args) {
    return Start({path, args}, nullptr);
}

bool StartUnprivileged(const std::string& path, const std::vector<std::string>& args, std::string& why) {
    why.clear();
    return Start({path, args, true}, &why);
}

ProcessStart ElevatedCommand(const std::string& path, const std::vector<std::string>& args, bool folderWritable) {
    if (folderWritable) return {path, args};
    // pkexec clears the environment; env puts back what the elevated window needs, and nothing
    // that would let libraries running as root write into the user's home (XDG_CONFIG_HOME and
    // the like). The folder goes in as an option and the program as "./name", so that no "=" in
    // the path can be read as a setting.
    const std::string folder = ExtractFolder(path), name = StripFolder(path);
    if (folder.empty() || folder[0] != '/' || name.empty() || name.find('=') != std::string::npos) return {};
    ProcessStart start{"/usr/bin/pkexec", {"/usr/bin/env", "--chdir=" + folder}};
    for (const char* variable :
         {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QUELLAR_DIALOG_ANSWERS"}) {
        if (const char* value = std::getenv(variable)) start.Args.push_back(std::string(variable) + "=" + value);
    }
    start.Args.push_back("./" + name);
    start.Args.insert(start.Args.end(), args.begin(), args.end());
    return start;
}

bool StartElevated(const std::string& path, const std::vector<std::string>& args) {
    bool writable = ::access(ExtractFolder(path).c_str(), W_OK) == 0;
    ProcessStart start = ElevatedCommand(path, args, writable);
    return Start(start, nullptr);
}

}  // namespace platform
