// Detached starts by double fork: the intermediate child makes a new session, forks the program and
// exits at once, so the starter reaps it immediately and the program is adopted by init. Between
// fork and exec only async-signal-safe calls run (the starter may have threads): everything the
// child needs (argv, envp, user ids) is prepared before the first fork. A close-on-exec pipe
// reports an exec failure back to the starter.
#include "platform/process.h"

#include "platform/backend.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

std::mutex recordLock;
std::vector<ProcessStart> recorded;

struct RunAs {
    bool Switch = false;
    uid_t Uid = 0;
    gid_t Gid = 0;
    std::string Name;
};

// When we are root because pkexec elevated us, children go back to the invoking user.
RunAs InvokingUser(std::vector<std::string>& env) {
    RunAs who;
    const char* pkexecUid = std::getenv("PKEXEC_UID");
    if (::geteuid() != 0 || !pkexecUid) return who;
    char* end = nullptr;
    long uid = std::strtol(pkexecUid, &end, 10);
    if (end == pkexecUid || *end != '\0' || uid <= 0) return who;
    passwd pw{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid_t(uid), &pw, buffer.data(), buffer.size(), &found) != 0 || !found) return who;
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
    return who;
}

[[noreturn]] void ChildFail(int pipeFd) {
    int error = errno;
    ssize_t ignored = ::write(pipeFd, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

bool SpawnDetached(const ProcessStart& start) {
    if (start.Path.empty() || start.Path[0] != '/') return false;
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    RunAs who = InvokingUser(env);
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
        // Our open files (sockets, the audio device) are not the program's business.
        ::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */);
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

bool StartDetached(const std::string& path, const std::vector<std::string>& args) {
    ProcessStart start{path, args};
    if (IsHeadless()) {
        std::lock_guard lock(recordLock);
        recorded.push_back(start);
        return true;
    }
    return SpawnDetached(start);
}

ProcessStart ElevatedCommand(const std::string& path, const std::vector<std::string>& args, bool folderWritable) {
    if (folderWritable) return {path, args};
    // pkexec clears the environment; env puts back what the elevated window and its children need.
    ProcessStart start{"/usr/bin/pkexec", {"/usr/bin/env"}};
    for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_DATA_HOME",
                             "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "QUELLAR_DIALOG_ANSWERS"}) {
        if (const char* value = std::getenv(name)) start.Args.push_back(std::string(name) + "=" + value);
    }
    start.Args.push_back(path);
    start.Args.insert(start.Args.end(), args.begin(), args.end());
    return start;
}

bool StartElevated(const std::string& path, const std::vector<std::string>& args) {
    bool writable = ::access(ExtractFolder(path).c_str(), W_OK) == 0;
    ProcessStart start = ElevatedCommand(path, args, writable);
    return StartDetached(start.Path, start.Args);
}

namespace headless {

std::vector<ProcessStart> RecordedProcessStarts() {
    std::lock_guard lock(recordLock);
    return recorded;
}

void ClearProcessStarts() {
    std::lock_guard lock(recordLock);
    recorded.clear();
}

}  // namespace headless

}  // namespace platform
