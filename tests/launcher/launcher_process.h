// The built update manager as a real program, for the tests that run its processes: a temporary
// installation holding a copy of it and a "launcher.ini" that points at a loopback server and
// trusts a throwaway key, signed updates published there, and the launcher's command line with its
// questions answered through QUELLAR_DIALOG_ANSWERS and what it says written to a file.
#pragma once
#include "tests/launcher/update_fixture.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace launchertest {

// A stand-in game: a script that writes its version and arguments to "marker" beside it.
inline std::string GameScript(const std::string& version) {
    return "#!/bin/sh\necho \"" + version +
           " $*\" > \"$(dirname \"$0\")/marker.tmp\"\n"
           "mv \"$(dirname \"$0\")/marker.tmp\" \"$(dirname \"$0\")/marker\"\n";
}

// Starts the shell command as the given user (as this user when uid is -1) without waiting; the
// shell's pid (a command that starts with "exec" becomes that program under the same pid).
inline pid_t StartCommand(const std::string& command, long uid = -1, long gid = -1) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (uid >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(gid)) != 0 || ::setuid(uid_t(uid)) != 0))
            ::_exit(126);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Waits for a started command: its exit status as system() gives it (-1 when it did not exit).
inline int WaitCommand(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) << 8 : -1;
}

// Runs the shell command as the given user (as this user when uid is -1); its exit status.
inline int RunCommand(const std::string& command, long uid = -1, long gid = -1) {
    if (uid < 0) return std::system(command.c_str());
    return WaitCommand(StartCommand(command, uid, gid));
}

// Gives the tree to the user, the folder itself included.
inline void GiveTo(const fs::path& root, unsigned uid, unsigned gid) {
    ASSERT_EQ(::lchown(root.c_str(), uid, gid), 0) << root;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        ASSERT_EQ(::lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
}

// A temporary installation of the built update manager (the folder install/ below Root, with a
// tmp/ beside it for the runs' caches), and the loopback server its launcher.ini names.
struct LauncherInstallation {
    testsupport::TempDir Root;
    testsupport::HttpServer Server;
    std::string Install = Root / "install";
    ThrowawayKey Key;

    explicit LauncherInstallation(const std::string& dist) {
        fs::create_directories(Install);
        fs::create_directories(Root / "tmp");
        fs::copy_file(dist + "/launcher", Install + "/launcher");
        WriteText(Install + "/launcher.ini",
                  "home = http://" + Server.Address() + "\r\npath = updates/linux\r\nkey = " + Key.Hex() + "\r\n");
    }
    // The player is a user, never root: a test run as root plays as nobody (PlayerUid and
    // PlayerGid; -1, this user, otherwise), with Root open for nobody to enter and tmp/ and these
    // folders given to nobody.
    long PlayerUid = -1, PlayerGid = -1;
    void PlayAsAUser(const std::vector<std::string>& theirs = {}) {
        if (::geteuid() != 0) return;
        PlayerUid = NobodyUid();
        PlayerGid = NobodyGid();
        fs::permissions(Root.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        GiveTo(Root / "tmp", unsigned(PlayerUid), unsigned(PlayerGid));
        for (const std::string& folder : theirs) GiveTo(folder, unsigned(PlayerUid), unsigned(PlayerGid));
    }
    // Builds an update of these files (name -> content), signed with Key under the serial given
    // (else the signing time), and serves it in place of what was served.
    void Publish(const std::map<std::string, std::string>& files, std::optional<std::uint64_t> serial = {}) {
        const std::string release = Root / ("release" + std::to_string(published_)),
                          updates = Root / ("updates" + std::to_string(published_));
        ++published_;
        for (const auto& [name, content] : files) WriteText(release + "/" + name, content);
        EXPECT_TRUE(MakeUpdateFolder(release, updates, {}, &Key.Secret, serial).Signed);
        ServeFolder(Server, updates, "/updates/linux");
    }
    // The launcher with these arguments, its questions answered as given (yes to all by default),
    // what it says going to the output file, in its own environment: the headless back-end's
    // setting and PKEXEC_UID dropped (PKEXEC_UID put back only when given), and the variables in
    // `set` ("NAME=value" each) added.
    // Leak checking is off in the launcher processes: libraries that SDL loads and unloads again
    // leave reports without a module name, which no suppression can match. The launcher's own
    // code is leak-checked in the in-process tests.
    std::string Command(const std::string& arguments, const std::string& output, const std::string& pkexecUid = "",
                        const std::string& answers = "yes", const std::string& set = "") const {
        return "env -u QUELLAR_HEADLESS -u PKEXEC_UID " + (pkexecUid.empty() ? "" : "PKEXEC_UID=" + pkexecUid + " ") +
               "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 QUELLAR_DIALOG_ANSWERS=" +
               answers + " TMPDIR='" + Root / "tmp" + "' " + set + " '" + Install + "/launcher' " + arguments + " 2>'" +
               output + "'";
    }

private:
    int published_ = 0;
};

}  // namespace launchertest
