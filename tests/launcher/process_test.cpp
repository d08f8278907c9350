// The built update manager as a real program: a temporary installation holding a copy of it, a
// stand-in game that leaves a marker and a "launcher.ini" pointing at the loopback server and
// trusting the key the update is signed with. The questions are answered through
// QUELLAR_DIALOG_ANSWERS; the check run starts the install run as a second process (the folder is
// writable, so without pkexec), which installs the update, new game included, and starts that game.
// Run as root, the test plays as the user nobody; and shows that an install run that root started
// directly starts the game as root, while one whose PKEXEC_UID names nobody known leaves the game
// unstarted and says why, and one raised for nobody starts it as nobody, without the run's folders.
#include "tests/launcher/launcher_process.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <map>
#include <sstream>
#include <thread>

using namespace launchertest;

namespace {

// A temporary installation of the built update manager with an old game, and a signed update of
// it (with the new game given) on the loopback server.
struct Installation : LauncherInstallation {
    explicit Installation(const std::string& dist, const std::string& newGame = GameScript("version 2"))
        : LauncherInstallation(dist) {
        WriteText(Install + "/quellar", GameScript("version 1"));
        fs::permissions(Install + "/quellar", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        WriteText(Install + "/data/levels.txt", "old levels");
        Publish(
            {{"quellar", newGame}, {"data/levels.txt", "new levels"}, {"data/new/extra.bin", std::string(20000, 'x')}});
    }
};

TEST(LauncherProcess, CheckRunStartsTheInstallRunWhichInstallsAndStartsTheGame) {
    const char* dist = std::getenv("QUELLAR_DIST_DIR");
    ASSERT_NE(dist, nullptr);
    Installation installation(dist);
    const std::string& install = installation.Install;
    installation.PlayAsAUser({install});
    ASSERT_EQ(RunCommand(installation.Command("", "/dev/null"), installation.PlayerUid, installation.PlayerGid), 0);

    // The install run is detached: wait for the game's marker, within a generous bound.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(install + "/marker") && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(install + "/marker"));
    EXPECT_EQ(ReadText(install + "/marker"), "version 2 \n");
    EXPECT_EQ(ReadText(install + "/data/levels.txt"), "new levels");
    EXPECT_EQ(ReadText(install + "/data/new/extra.bin"), std::string(20000, 'x'));
    int lists = 0;
    for (const auto& request : installation.Server.Requests()) lists += request.Path == "/updates/linux/launcher.dat";
    EXPECT_EQ(lists, 2);  // once per run
}

// An install run that root started directly installs the update and starts the game as root, who
// asked; one raised through pkexec whose PKEXEC_UID names nobody known installs it but does not start
// the game, and says why.
TEST(LauncherProcess, AnInstallRunAsRootStartsTheGameOnlyForAKnownUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: only a run as root switches users or refuses";
    const char* dist = std::getenv("QUELLAR_DIST_DIR");
    ASSERT_NE(dist, nullptr);
    unsigned unknown = 2000000000;
    while (::getpwuid(unknown)) ++unknown;
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known ? "started directly by root" : "raised for an unknown user");
        Installation installation(dist);
        const std::string& install = installation.Install;
        const std::string output = installation.Root / "output.txt";

        ASSERT_EQ(RunCommand(installation.Command("1", output, known ? "" : std::to_string(unknown))), 0);

        EXPECT_EQ(ReadText(install + "/data/levels.txt"), "new levels");
        EXPECT_EQ(ReadText(install + "/quellar"), GameScript("version 2"));
        const std::string said = ReadText(output);
        if (known) {
            // The game is detached: wait for its marker, within a generous bound.
            auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!fs::exists(install + "/marker") && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(ReadText(install + "/marker"), "version 2 \n") << said;
            continue;
        }
        EXPECT_NE(said.find("notice: Quellar was not started: the user who asked for administrator rights is not "
                            "known"),
                  std::string::npos)
            << said;
        // The install run waits for nothing it started: had it started the game, the marker would
        // be written at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(fs::exists(install + "/marker"));
    }
}

// An install run raised for a user starts the game as that user with none of the run's folder
// variables (the base-directory ones and TMPDIR: pkexec clears them, but a run raised by hand may
// carry root's), so the game keeps its files in that user's own folders; the display variables
// stay.
TEST(LauncherProcess, TheGameOfARunRaisedForAUserGetsNoneOfTheRunsFolders) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: only a run as root switches users";
    const char* dist = std::getenv("QUELLAR_DIST_DIR");
    ASSERT_NE(dist, nullptr);
    // The new game writes whom it runs as and its environment into report/, beside the installation.
    Installation installation(dist,
                              "#!/bin/sh\nreport=\"$(dirname \"$0\")/../report\"\n"
                              "{ id -u; env; } > \"$report/env.tmp\" && mv \"$report/env.tmp\" \"$report/env\"\n");
    const fs::path report = installation.Root / "report";
    fs::create_directories(report);
    fs::permissions(report, fs::perms::all);
    const auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(installation.Root.Path(), readable);
    fs::permissions(installation.Install + "/quellar", readable);  // the new game keeps its mode
    const std::string output = installation.Root / "output.txt";
    const std::string root =
        "XDG_DATA_HOME=/root/.local/share XDG_CONFIG_HOME=/root/.config XDG_CACHE_HOME=/root/.cache "
        "XDG_DATA_DIRS=/root/share DISPLAY=:7 XAUTHORITY=/home/u/.Xauthority XDG_RUNTIME_DIR=/run/user/1000 ";
    ASSERT_EQ(RunCommand(root + installation.Command("1", output, std::to_string(NobodyUid()))), 0);

    // The game is detached: wait for its report, within a generous bound.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(report / "env") && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::istringstream said(ReadText(report / "env"));
    std::string uid, line;
    std::getline(said, uid);
    EXPECT_EQ(uid, std::to_string(NobodyUid())) << ReadText(output);
    std::map<std::string, std::string> env;
    while (std::getline(said, line))
        if (const std::size_t equals = line.find('='); equals != std::string::npos)
            env[line.substr(0, equals)] = line.substr(equals + 1);
    for (const char* gone : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_DIRS", "TMPDIR"})
        EXPECT_FALSE(env.contains(gone)) << gone << "=" << env[gone];
    const passwd* nobody = ::getpwuid(NobodyUid());
    ASSERT_NE(nobody, nullptr);
    EXPECT_EQ(env["HOME"], nobody->pw_dir);
    EXPECT_EQ(env["DISPLAY"], ":7");
    EXPECT_EQ(env["XAUTHORITY"], "/home/u/.Xauthority");
    EXPECT_EQ(env["XDG_RUNTIME_DIR"], "/run/user/1000");
}

}  // namespace
