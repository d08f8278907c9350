// The built update manager as a real program: a temporary installation holding a copy of it, a
// stand-in game that leaves a marker and a "launcher.ini" pointing at the loopback server and
// trusting the key the update is signed with. The questions are answered through
// QUELLAR_DIALOG_ANSWERS; the check run starts the install run as a second process (the folder is
// writable, so without pkexec), which installs the update, new game included, and starts that game.
#include "tests/launcher/update_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace launchertest;

namespace {

std::string Game(const std::string& version) {
    return "#!/bin/sh\necho \"" + version + " $*\" > \"$(dirname \"$0\")/marker.tmp\"\n"
           "mv \"$(dirname \"$0\")/marker.tmp\" \"$(dirname \"$0\")/marker\"\n";
}

TEST(LauncherProcess, CheckRunStartsTheInstallRunWhichInstallsAndStartsTheGame) {
    const char* dist = std::getenv("QUELLAR_DIST_DIR");
    ASSERT_NE(dist, nullptr);
    testsupport::TempDir root;
    testsupport::HttpServer server;
    std::string install = root / "install", release = root / "release", updates = root / "updates";
    fs::create_directories(install);
    fs::create_directories(root / "tmp");
    fs::copy_file(std::string(dist) + "/launcher", install + "/launcher");
    WriteText(install + "/quellar", Game("version 1"));
    fs::permissions(install + "/quellar", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    WriteText(install + "/data/levels.txt", "old levels");
    ThrowawayKey key;
    WriteText(install + "/launcher.ini",
              "home = http://" + server.Address() + "\r\npath = updates/linux\r\nkey = " + key.Hex() + "\r\n");

    WriteText(release + "/quellar", Game("version 2"));
    WriteText(release + "/data/levels.txt", "new levels");
    WriteText(release + "/data/new/extra.bin", std::string(20000, 'x'));
    ASSERT_TRUE(MakeUpdateFolder(release, updates, {}, &key.Secret).Signed);
    ServeFolder(server, updates, "/updates/linux");

    // Leak checking is off in the two launcher processes: libraries that SDL loads and unloads
    // again leave reports without a module name, which no suppression can match. The launcher's
    // own code is leak-checked in the in-process tests.
    std::string command = "env -u QUELLAR_HEADLESS SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                          "ASAN_OPTIONS=detect_leaks=0 QUELLAR_DIALOG_ANSWERS=yes TMPDIR='" + root / "tmp" + "' '" +
                          install + "/launcher'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    // The install run is detached: wait for the game's marker, within a generous bound.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(install + "/marker") && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(install + "/marker"));
    EXPECT_EQ(ReadText(install + "/marker"), "version 2 \n");
    EXPECT_EQ(ReadText(install + "/data/levels.txt"), "new levels");
    EXPECT_EQ(ReadText(install + "/data/new/extra.bin"), std::string(20000, 'x'));
    int lists = 0;
    for (const auto& request : server.Requests()) lists += request.Path == "/updates/linux/launcher.dat";
    EXPECT_EQ(lists, 2);   // once per run
}

}  // namespace
