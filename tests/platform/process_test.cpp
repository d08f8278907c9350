#include "platform/process.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

using namespace platform;

namespace {

// Reads what a writer puts into the FIFO, waiting at most timeoutMs for each piece.
std::string ReadFifo(const std::string& path, int timeoutMs) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "<no fifo>";
    std::string text;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) break;
        char chunk[256];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EAGAIN) continue;
        if (n <= 0) break;
        text.append(chunk, std::size_t(n));
    }
    ::close(fd);
    return text;
}

// An executable copy of sleep at the path: a program whose process carries the path's name.
bool CopyOfSleep(const std::string& path) {
    const auto sleep = ReadWholeFile("/bin/sleep", 16 << 20);
    return sleep && WriteFileAtomic(path, sleep->data(), sleep->size()) && ::chmod(path.c_str(), 0755) == 0;
}

// A user as the system knows it, with its groups (its own included), sorted.
struct User {
    std::string Name, Home;
    uid_t Uid = 0;
    gid_t Gid = 0;
    std::vector<gid_t> Groups;
};

User UserOf(const passwd* pw) {
    if (!pw) return {};
    User user{pw->pw_name, pw->pw_dir, pw->pw_uid, pw->pw_gid, std::vector<gid_t>(1024)};
    int count = int(user.Groups.size());
    if (::getgrouplist(pw->pw_name, pw->pw_gid, user.Groups.data(), &count) < 0) count = 0;
    user.Groups.resize(std::size_t(count));
    std::sort(user.Groups.begin(), user.Groups.end());
    user.Groups.erase(std::unique(user.Groups.begin(), user.Groups.end()), user.Groups.end());
    return user;
}

// A user other than root who belongs to groups besides its own, when the system has one.
std::optional<User> AUserWithGroupsBesidesItsOwn() {
    std::optional<User> found;
    ::setpwent();
    while (const passwd* pw = ::getpwent()) {
        if (pw->pw_uid == 0) continue;
        User user = UserOf(pw);
        if (user.Groups.size() > 1) {
            found = user;
            break;
        }
    }
    ::endpwent();
    return found;
}

}  // namespace

TEST(Process, ADetachedStartPassesEveryArgumentLiterally) {
    testsupport::TempDir dir;
    std::string fifo = dir / "out";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string victim = dir / "x";
    ASSERT_EQ(::mkdir(victim.c_str(), 0700), 0);
    // The child is a shell on purpose: it prints its arguments one per line, and a "; rm -rf x"
    // that reached a shell as a command line would delete the folder.
    const std::vector<std::string> args = {
        "-c",         "cd \"$1\" && printf '%s\\n' \"$2\" \"$3\" \"$(cut -d' ' -f6 /proc/$$/stat)\" > \"$4\"",
        "sh",         dir.Path().string(),
        "; rm -rf x", "$HOME `id` \"q\"",
        fifo};
    ASSERT_TRUE(SpawnDetached({"/bin/sh", args}));
    std::string out = ReadFifo(fifo, 10000);
    std::size_t a = out.find('\n'), b = out.find('\n', a + 1), c = out.find('\n', b + 1);
    ASSERT_NE(c, std::string::npos) << out;
    EXPECT_EQ(out.substr(0, a), "; rm -rf x");
    EXPECT_EQ(out.substr(a + 1, b - a - 1), "$HOME `id` \"q\"");
    // A session of its own, not ours.
    EXPECT_NE(out.substr(b + 1, c - b - 1), std::to_string(::getsid(0)));
    EXPECT_EQ(GetFileKind(victim), FileKind::Folder);
    // Not our child: nothing is left for us to wait for, so no zombie can stay behind.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(Process, AProgramThatCannotRunIsReported) {
    testsupport::TempDir dir;
    EXPECT_FALSE(SpawnDetached({dir / "none", {}}));
    EXPECT_FALSE(SpawnDetached({"sh", {"-c", "true"}})) << "only absolute paths";
    std::string plain = dir / "not-executable";
    int fd = ::open(plain.c_str(), O_CREAT | O_WRONLY, 0644);
    ::close(fd);
    EXPECT_FALSE(SpawnDetached({plain, {}}));
}

TEST(Process, HeadlessStartsAreRecordedNotPerformed) {
    ASSERT_TRUE(IsHeadless());
    testsupport::TempDir dir;
    headless::ClearProcessStarts();
    std::string marker = dir / "ran";
    EXPECT_TRUE(StartDetached("/usr/bin/touch", {marker}));
    auto starts = headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Path, "/usr/bin/touch");
    EXPECT_EQ(starts[0].Args, std::vector<std::string>{marker});
    EXPECT_EQ(GetFileKind(marker), FileKind::None);

    // The installation folder is writable here, so the elevated start is a plain one.
    headless::ClearProcessStarts();
    EXPECT_TRUE(StartElevated(dir / "launcher", {"1"}));
    starts = headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Path, dir / "launcher");
    headless::ClearProcessStarts();
}

TEST(Process, AnElevatedStartGoesThroughPkexecWithTheDisplayVariables) {
    testsupport::ScopedEnv display("DISPLAY", ":7"), wayland("WAYLAND_DISPLAY", std::nullopt),
        answers("QUELLAR_DIALOG_ANSWERS", "yes,no");
    ProcessStart direct = ElevatedCommand("/opt/quellar/launcher", {"x y"}, true);
    EXPECT_EQ(direct.Path, "/opt/quellar/launcher");
    EXPECT_EQ(direct.Args, std::vector<std::string>{"x y"});

    ProcessStart elevated = ElevatedCommand("/opt/quellar/launcher", {"x y"}, false);
    EXPECT_EQ(elevated.Path, "/usr/bin/pkexec");
    ASSERT_GE(elevated.Args.size(), 5u);
    EXPECT_EQ(elevated.Args[0], "/usr/bin/env");
    EXPECT_EQ(elevated.Args[1], "--chdir=/opt/quellar");
    auto has = [&](const std::string& a) {
        return std::find(elevated.Args.begin(), elevated.Args.end(), a) != elevated.Args.end();
    };
    EXPECT_TRUE(has("DISPLAY=:7"));
    EXPECT_TRUE(has("QUELLAR_DIALOG_ANSWERS=yes,no"));
    EXPECT_FALSE(std::any_of(elevated.Args.begin(), elevated.Args.end(),
                             [](const std::string& a) { return a.rfind("WAYLAND_DISPLAY=", 0) == 0; }));
    EXPECT_EQ(elevated.Args[elevated.Args.size() - 2], "./launcher");
    EXPECT_EQ(elevated.Args.back(), "x y");
    // pkexec is watched until it has become the program (or ended), the direct start is not.
    EXPECT_EQ(elevated.AwaitProgram, "launcher");
    EXPECT_TRUE(direct.AwaitProgram.empty());
}

// Only what the window needs reaches the elevated run: folders that libraries running as root
// would write into (settings, caches, data in the user's home) stay behind.
TEST(Process, TheElevatedRunGetsNoFoldersOfTheUsersHome) {
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", "/home/u/.config"), cache("XDG_CACHE_HOME", "/home/u/.cache"),
        data("XDG_DATA_HOME", "/home/u/.local/share"), runtime("XDG_RUNTIME_DIR", "/run/user/1000"),
        display("DISPLAY", ":7");
    ProcessStart elevated = ElevatedCommand("/opt/quellar/launcher", {"1"}, false);
    for (const std::string& arg : elevated.Args) {
        EXPECT_NE(arg.rfind("XDG_CONFIG_HOME=", 0), 0u) << arg;
        EXPECT_NE(arg.rfind("XDG_CACHE_HOME=", 0), 0u) << arg;
        EXPECT_NE(arg.rfind("XDG_DATA_HOME=", 0), 0u) << arg;
    }
    EXPECT_NE(std::find(elevated.Args.begin(), elevated.Args.end(), "XDG_RUNTIME_DIR=/run/user/1000"),
              elevated.Args.end());
    EXPECT_NE(std::find(elevated.Args.begin(), elevated.Args.end(), "DISPLAY=:7"), elevated.Args.end());
}

// env reads every argument with a "=" before the program as a setting: a folder with "=" in its
// name goes in as the --chdir option, and the program as "./name", so env still starts it.
TEST(Process, AnInstallationPathWithAnEqualsSignIsNotTakenForASetting) {
    testsupport::TempDir dir;
    const std::string folder = dir / "games=1/quellar";
    ASSERT_TRUE(MakeFolders(folder));
    std::string fifo = dir / "out";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string program = folder + "/launcher";
    {
        int fd = ::open(program.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0755);
        ASSERT_GE(fd, 0);
        const std::string script =
            "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$(pwd)\" \"$1\" \"$DISPLAY\" > \"" + fifo + "\"\n";
        ASSERT_EQ(::write(fd, script.data(), script.size()), ssize_t(script.size()));
        ::close(fd);
    }
    testsupport::ScopedEnv display("DISPLAY", ":7");
    ProcessStart elevated = ElevatedCommand(program, {"1"}, false);
    EXPECT_EQ(elevated.Args[1], "--chdir=" + folder);
    // What pkexec would run, run directly: /usr/bin/env with the same arguments.
    ASSERT_TRUE(SpawnDetached({elevated.Args[0], {elevated.Args.begin() + 1, elevated.Args.end()}}));
    EXPECT_EQ(ReadFifo(fifo, 10000), folder + "|1|:7\n");
    // A program whose own name holds "=" cannot be started so; it is refused, never misread.
    EXPECT_TRUE(ElevatedCommand(dir / "a=b", {"1"}, false).Path.empty());
    EXPECT_FALSE(StartElevated("/nonexistent-folder/a=b", {"1"}));
}

// An elevated run starts programs as the user who asked: with that user's ids and exactly that
// user's groups (none of root's), HOME, USER and LOGNAME, and without root's folders (the
// base-directory variables and TMPDIR), so the program finds that user's own; the display it shows
// on and the rest of the environment stay. Played for nobody, and for a user with groups besides
// its own when the system has one.
TEST(Process, AnElevatedRunStartsProgramsAsTheInvokingUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as an elevated run";
    testsupport::TempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    std::string fifo = dir / "out";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ::chmod(fifo.c_str(), 0666);
    struct Variable {
        const char* Name;
        const char* Value;
        bool Kept;
    };
    const std::vector<Variable> variables = {{"XDG_DATA_HOME", "/root/.local/share", false},
                                             {"XDG_CONFIG_HOME", "/root/.config", false},
                                             {"XDG_CACHE_HOME", "/root/.cache", false},
                                             {"XDG_STATE_HOME", "/root/.local/state", false},
                                             {"XDG_DATA_DIRS", "/root/share", false},
                                             {"XDG_CONFIG_DIRS", "/root/xdg", false},
                                             {"TMPDIR", "/root/tmp", false},
                                             {"DISPLAY", ":7", true},
                                             {"XAUTHORITY", "/home/u/.Xauthority", true},
                                             {"WAYLAND_DISPLAY", "wayland-1", true},
                                             {"XDG_RUNTIME_DIR", "/run/user/1000", true},
                                             {"XDG_SESSION_TYPE", "x11", true},
                                             {"LANG", "C.UTF-8", true}};
    std::vector<std::unique_ptr<testsupport::ScopedEnv>> root;
    for (const Variable& v : variables) root.push_back(std::make_unique<testsupport::ScopedEnv>(v.Name, v.Value));

    std::vector<User> users = {UserOf(::getpwnam("nobody"))};
    ASSERT_FALSE(users[0].Name.empty());
    if (const std::optional<User> member = AUserWithGroupsBesidesItsOwn()) users.push_back(*member);
    for (const User& user : users) {
        SCOPED_TRACE(user.Name);
        bool started = false;
        {
            testsupport::ScopedEnv uid("PKEXEC_UID", std::to_string(user.Uid));
            started = SpawnDetached(
                {"/bin/sh", {"-c", "{ id -u; id -g; grep '^Groups:' /proc/$$/status; env; } > \"$1\"", "sh", fifo}});
        }
        ASSERT_TRUE(started);
        std::istringstream out(ReadFifo(fifo, 10000));
        std::string uid, gid, groupsLine, line;
        std::getline(out, uid);
        std::getline(out, gid);
        std::getline(out, groupsLine);
        EXPECT_EQ(uid, std::to_string(user.Uid));
        EXPECT_EQ(gid, std::to_string(user.Gid));
        std::istringstream groupsText(groupsLine.substr(groupsLine.find(':') + 1));
        std::vector<gid_t> groups;
        for (gid_t g; groupsText >> g;) groups.push_back(g);
        std::sort(groups.begin(), groups.end());
        EXPECT_EQ(groups, user.Groups) << groupsLine;
        std::map<std::string, std::string> env;
        while (std::getline(out, line))
            if (const std::size_t equals = line.find('='); equals != std::string::npos)
                env[line.substr(0, equals)] = line.substr(equals + 1);
        EXPECT_EQ(env["HOME"], user.Home);
        EXPECT_EQ(env["USER"], user.Name);
        EXPECT_EQ(env["LOGNAME"], user.Name);
        EXPECT_FALSE(env.contains("PKEXEC_UID"));
        for (const Variable& v : variables) {
            if (v.Kept)
                EXPECT_EQ(env[v.Name], v.Value) << v.Name;
            else
                EXPECT_FALSE(env.contains(v.Name)) << v.Name << "=" << env[v.Name];
        }
    }
}

// Whom a start runs as: this process's user; as root raised through pkexec, the user who asked
// (PKEXEC_UID), when that user is known; as root started directly (no PKEXEC_UID) or asked for by
// root (PKEXEC_UID 0), root. A PKEXEC_UID that names nobody refuses the start with the reason.
// Judged the same whether the start is recorded (headless) or real.
TEST(Process, AStartRunsAsTheUserWhoAskedAndABadPkexecUidRefusesIt) {
    testsupport::TempDir dir;
    std::string why;
    if (::geteuid() != 0) {
        headless::ClearProcessStarts();
        EXPECT_TRUE(StartDetached("/usr/bin/touch", {dir / "x"}, &why));
        ASSERT_EQ(headless::RecordedProcessStarts().size(), 1u);
        EXPECT_EQ(headless::RecordedProcessStarts()[0].Uid, long(::geteuid()));
        GTEST_SKIP() << "needs root for the rest: only a run as root switches or refuses";
    }
    unsigned unknown = 2000000000;
    while (::getpwuid(unknown)) ++unknown;
    passwd* nobody = ::getpwnam("nobody");
    ASSERT_TRUE(nobody);
    struct Case {
        const char* What;
        std::optional<std::string> PkexecUid;
        long Uid;            // whom it runs as; -1: refused
        std::string Reason;  // when refused
    };
    const std::vector<Case> cases = {{"started directly", std::nullopt, 0, ""},
                                     {"root asked", "0", 0, ""},
                                     {"a user asked", std::to_string(nobody->pw_uid), long(nobody->pw_uid), ""},
                                     {"unknown", std::to_string(unknown), -1, "is not known"},
                                     {"no number", "12a", -1, "not a user number"},
                                     {"negative", "-5", -1, "not a user number"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        testsupport::ScopedEnv uid("PKEXEC_UID", c.PkexecUid);
        headless::ClearProcessStarts();
        why.clear();
        EXPECT_EQ(StartDetached("/usr/bin/touch", {dir / "x"}, &why), c.Uid >= 0);
        if (c.Uid >= 0) {
            EXPECT_TRUE(why.empty()) << why;
            ASSERT_EQ(headless::RecordedProcessStarts().size(), 1u);
            EXPECT_EQ(headless::RecordedProcessStarts()[0].Uid, c.Uid);
            continue;
        }
        EXPECT_NE(why.find(c.Reason), std::string::npos) << why;
        EXPECT_TRUE(headless::RecordedProcessStarts().empty());
        // A real start is refused alike, before anything runs.
        std::string real;
        EXPECT_FALSE(SpawnDetached({"/usr/bin/touch", {dir / "x"}}, &real));
        EXPECT_EQ(real, why);
    }
    EXPECT_EQ(GetFileKind(dir / "x"), FileKind::None);
    headless::ClearProcessStarts();
}

// The elevation through pkexec is watched: it started once the child has become the program, and
// not when it ended as pkexec ends when the password prompt is cancelled or refused (126), or pkexec
// or the program is missing (127, env's 125). Stand-ins play pkexec: a shell that waits a moment (as
// pkexec waits for the password) and then ends or becomes the program.
TEST(Process, AWatchedStartTellsWhetherTheProgramStarted) {
    testsupport::TempDir dir;
    // The program: a copy of sleep under the awaited name, so its process carries that name.
    const std::string program = dir / "stand-in-prog";
    ASSERT_TRUE(CopyOfSleep(program));
    struct Case {
        const char* What;
        std::string Script;  // run by /bin/sh with $1 = the program
        bool Started;
    };
    const std::vector<Case> cases = {
        {"authorised: becomes the program", "sleep 0.2; exec \"$1\" 1", true},
        {"dismissed or not authorised", "sleep 0.2; exit 126", false},
        {"pkexec or the program not found", "sleep 0.2; exit 127", false},
        {"env could not change to the folder", "exit 125", false},
        {"the program ran and ended", "exit 0", true},
        {"the program ran and failed", "exit 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ProcessStart start{"/bin/sh", {"-c", c.Script, "sh", program}, "stand-in-prog"};
        std::string why;
        EXPECT_EQ(SpawnDetached(start, &why), c.Started);
        EXPECT_EQ(why.empty(), c.Started) << why;
    }
    EXPECT_FALSE(SpawnDetached({dir / "none", {}, "none"})) << "a starter that cannot be executed";
    // Until its exec the child is a copy of this process and carries its name: a starter that
    // cannot be executed never counts as the awaited program, even one of our own name (the
    // launcher awaits "launcher").
    auto comm = ReadWholeFile("/proc/self/comm", 64);
    ASSERT_TRUE(comm);
    const std::string ownName(comm->begin(), comm->end() - 1);
    for (int i = 0; i < 50; ++i) {
        std::string why;
        ASSERT_FALSE(SpawnDetached({dir / "none", {}, ownName}, &why)) << "try " << i;
        EXPECT_NE(why.find("could not be executed"), std::string::npos) << why;
    }
    // The watched program is a child in a session of its own (it has ended when the start returns).
    const std::string out = dir / "session";
    ASSERT_TRUE(SpawnDetached({"/bin/sh", {"-c", "cut -d' ' -f6 /proc/$$/stat > \"$1\"", "sh", out}, "none"}));
    auto session = ReadWholeFile(out, 100);
    ASSERT_TRUE(session);
    EXPECT_NE(std::string(session->begin(), session->end()), std::to_string(::getsid(0)) + "\n");
}

namespace {

// A kernel that names the program late, as the looks of a watched start see it: the first look
// finds the starter's own name, and lets the child go on by making the file `released`.
std::string ownName, released;
int looks = 0;
std::string NamedLate(long, const std::string& name) {
    if (looks++ > 0) return name;
    const int fd = ::open(released.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    return ownName;
}

}  // namespace

// The kernel gives a program its name a moment after the exec, so the first look at the child of a
// watched start may find the starter's own name: the name the launcher awaits. One such look never
// counts as started: a pkexec that then ends refused is reported as refused. Played without a race:
// the pkexec stand-in waits until it has been looked at once, then is refused or becomes the
// program.
TEST(Process, AWatchedStartDoesNotTakeItsOwnNameOnTheFirstLookForTheProgram) {
    testsupport::TempDir dir;
    auto comm = ReadWholeFile("/proc/self/comm", 64);
    ASSERT_TRUE(comm);
    ownName.assign(comm->begin(), comm->end() - 1);
    // The program: a copy of sleep under our own name, so its process carries that name.
    const std::string program = dir / ownName;
    ASSERT_TRUE(CopyOfSleep(program));
    struct Case {
        const char* What;
        std::string Then;  // what the stand-in does once looked at, with $2 = the program
        bool Started;
    };
    const std::vector<Case> cases = {
        {"refused", "exit 126", false},
        {"authorised: becomes the program", "exec \"$2\" 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        released = dir / ("released-" + std::to_string(&c - cases.data()));
        looks = 0;
        WatchedStartLooksForTests(NamedLate);
        // A stand-in left behind (by a start taken as started too early) ends once the folder is gone.
        const std::string wait = "while [ ! -e \"$1\" ] && [ -d \"${1%/*}\" ]; do sleep 0.01; done; ";
        std::string why;
        const bool started = SpawnDetached({"/bin/sh", {"-c", wait + c.Then, "sh", released, program}, ownName}, &why);
        WatchedStartLooksForTests(nullptr);
        EXPECT_EQ(started, c.Started) << why;
        EXPECT_GE(looks, 1);
    }
}

// A start that fails (a program that cannot be executed, a refused elevation) is seen by the
// program; the headless back-end can be told to let starts fail, and records them as failed.
TEST(Process, HeadlessStartsCanBeScriptedToFail) {
    testsupport::TempDir dir;
    headless::ClearProcessStarts();
    headless::ScriptProcessStartResults({false, false, true});
    std::string why;
    EXPECT_FALSE(StartElevated(dir / "launcher", {"1"}));
    EXPECT_FALSE(StartDetached("/usr/bin/touch", {dir / "x"}, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(StartDetached("/usr/bin/touch", {dir / "x"}));
    EXPECT_TRUE(StartDetached("/usr/bin/touch", {dir / "x"})) << "an exhausted script lets starts happen";
    const auto starts = headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[0].Path, dir / "launcher");
    EXPECT_FALSE(starts[0].Started);
    EXPECT_TRUE(starts[2].Started);
    headless::ClearProcessStarts();
}

// Where close_range cannot mark the starter's files close-on-exec (kernels before 5.11), they are
// closed one by one: the program inherits none of them, and a program that cannot run is still
// reported.
TEST(Process, WithoutCloseRangeTheStartersFilesAreClosedOneByOne) {
    testsupport::TempDir dir;
    std::string fifo = dir / "out";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Open without close-on-exec: only the start's own closing keeps it from the program.
    const int leaked = ::open((dir / "leaked").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(leaked, 3);
    CloseFilesOneByOneForTests(true);
    const bool started = SpawnDetached(
        {"/bin/sh",
         {"-c", "test -e /proc/$$/fd/" + std::to_string(leaked) + " && echo open > \"$1\" || echo closed > \"$1\"",
          "sh", fifo}});
    const bool missing = SpawnDetached({dir / "none", {}});
    CloseFilesOneByOneForTests(false);
    ::close(leaked);
    ASSERT_TRUE(started);
    EXPECT_EQ(ReadFifo(fifo, 10000), "closed\n");
    EXPECT_FALSE(missing);
}
