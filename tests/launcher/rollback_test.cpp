// The built update manager against older updates and against itself, as real processes: a user's
// check run on an installation it cannot write (root's; run as root, the test plays as the user
// nobody) remembers the serial it verified, so an older update served later is refused; and a
// second install run started while one is at work installs nothing and says why.
#include "framework/files/container.h"
#include "launcher/known_serials.h"
#include "tests/launcher/launcher_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace launchertest;

namespace {

const char* Dist() {
    const char* dist = std::getenv("QUELLAR_DIST_DIR");
    return dist ? dist : "";
}

// The installation matches a newer update (serial 300) than the one it installed (100), so the
// check run has nothing to offer; it cannot write the installation's serial, and remembers 300 in
// the user's data folder. A release of serial 200 served afterwards is then refused as not verified,
// though a user without that memory is offered it.
TEST(LauncherRollback, AUserWhoCannotWriteTheInstallationIsNeverOfferedAnOlderUpdateThanOneVerified) {
    LauncherInstallation installation(Dist());
    const std::string& install = installation.Install;
    const std::string game = GameScript("version 1");
    WriteText(install + "/quellar", game);
    WriteText(install + "/launcher.serial", "100\n");
    const std::string data = installation.Root / "data", other = installation.Root / "other";
    fs::create_directories(data);
    fs::create_directories(other);
    // The installation is root's and the player another user; a test run by a user makes the
    // installation read-only instead.
    installation.PlayAsAUser({data, other});
    if (::geteuid() != 0)
        fs::permissions(install, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        std::filesystem::perm_options::remove);
    const long uid = installation.PlayerUid, gid = installation.PlayerGid;
    // Made writable again at the end, so that it can be removed.
    struct Writable {
        std::string Folder;
        ~Writable() { fs::permissions(Folder, fs::perms::owner_write, std::filesystem::perm_options::add); }
    } writable{install};
    const std::string output = installation.Root / "tmp/output.txt";  // the player's to write
    const auto checkRun = [&](const std::string& dataHome) {
        EXPECT_EQ(RunCommand(installation.Command("", output, "", "no", "XDG_DATA_HOME='" + dataHome + "'"), uid, gid),
                  0);
        return ReadText(output);
    };

    installation.Publish({{"quellar", game}}, 300);
    std::string said = checkRun(data);
    EXPECT_NE(said.find("question: Sorry, no updates available. Do you want to (re)start Quellar -> no"),
              std::string::npos)
        << said;
    EXPECT_EQ(ReadText(install + "/launcher.serial"), "100\n");
    EXPECT_EQ(ReadText(data + "/Brinmoor/Quellar/launcher.serials"),
              InstallationKey(fs::canonical(install).string()) + " 300\n");

    installation.Publish({{"quellar", GameScript("version 2, withdrawn")}}, 200);
    said = checkRun(data);
    EXPECT_NE(
        said.find("question: The update of Quellar could not be verified. Do you want to (re)start Quellar -> no"),
        std::string::npos)
        << said;
    said = checkRun(other);
    EXPECT_NE(said.find("question: There seems to be an update for Quellar. Do you want to install? -> no"),
              std::string::npos)
        << said;
    EXPECT_EQ(ReadText(install + "/quellar"), game);
}

// While one install run is at work (here: fetching a file the server sends very slowly), a second
// one says that an update is already running and installs nothing; once the first has ended
// (here: ended by SIGTERM), the next install run installs the update.
TEST(LauncherRollback, ASecondInstallRunWhileOneIsAtWorkInstallsNothingAndSaysSo) {
    LauncherInstallation installation(Dist());
    const std::string& install = installation.Install;
    WriteText(install + "/quellar", GameScript("version 1"));
    const std::string big = Noise(200000);
    installation.Publish({{"quellar", GameScript("version 2")}, {"data/big.bin", big}}, 300);
    // 1 KB every 100 ms: some twenty seconds, far longer than the test takes.
    BankPtr packed = CompressBank(platform::Bank(big.begin(), big.end()), 9);
    ASSERT_TRUE(packed);
    installation.Server.Slow("/updates/linux/data/big.bin", std::string(packed->begin(), packed->end()), 1024, 100);
    const std::string first = installation.Root / "first.txt", second = installation.Root / "second.txt";

    const pid_t working = StartCommand("exec " + installation.Command("1", first, "", "no"));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (installation.Server.BytesSent("/updates/linux/data/big.bin") == 0 &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GT(installation.Server.BytesSent("/updates/linux/data/big.bin"), 0u) << ReadText(first);

    EXPECT_EQ(RunCommand(installation.Command("1", second, "", "no")), 0);
    EXPECT_NE(ReadText(second).find("notice: An update of Quellar is already running. Nothing was installed."),
              std::string::npos)
        << ReadText(second);
    EXPECT_EQ(ReadText(install + "/quellar"), GameScript("version 1"));
    EXPECT_FALSE(fs::exists(install + "/data/big.bin"));

    ::kill(working, SIGTERM);
    EXPECT_EQ(WaitCommand(working), 0);
    EXPECT_EQ(ReadText(install + "/quellar"), GameScript("version 1"));

    installation.Server.Serve("/updates/linux/data/big.bin", std::string(packed->begin(), packed->end()));
    EXPECT_EQ(RunCommand(installation.Command("1", second, "", "no")), 0);
    EXPECT_NE(ReadText(second).find("The latest version of Quellar is installed."), std::string::npos)
        << ReadText(second);
    EXPECT_EQ(ReadText(install + "/quellar"), GameScript("version 2"));
    EXPECT_EQ(ReadText(install + "/data/big.bin"), big);
    EXPECT_EQ(ReadText(install + "/launcher.serial"), "300\n");
}

// Another local user holds every lock it can take on what the runs lock (the user's data folder
// and the installation, both open for all to read) and tries to open the lock files themselves:
// it can open none of them, the player's check runs still answer and remember what they verified,
// and root's install run still installs.
TEST(LauncherRollback, NoOtherUserCanHoldUpARun) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to play two other users";
    LauncherInstallation installation(Dist());
    const std::string& install = installation.Install;
    const std::string game = GameScript("version 1");
    WriteText(install + "/quellar", game);
    WriteText(install + "/launcher.serial", "100\n");
    const std::string data = installation.Root / "data", folder = data + "/Brinmoor/Quellar";
    fs::create_directories(folder);
    installation.PlayAsAUser({data});
    const long uid = installation.PlayerUid, gid = installation.PlayerGid;
    const std::string output = installation.Root / "tmp/output.txt";
    // Bounded, so that a run held up fails the test rather than hangs it.
    const auto run = [&](const std::string& arguments, long as, long asGroup) {
        const std::string dataHome = "XDG_DATA_HOME='" + data + "'";
        EXPECT_EQ(RunCommand("timeout 60 " + installation.Command(arguments, output, "", "no", dataHome), as, asGroup),
                  0);
        return ReadText(output);
    };
    installation.Publish({{"quellar", game}}, 300);
    run("", uid, gid);
    EXPECT_TRUE(fs::exists(folder + "/" + kKnownSerialsLockName));

    // The other user: a uid that no test gives anything to.
    constexpr unsigned kOther = 54321;
    // 0 when none of the files that stand there could be opened.
    const auto tryToOpen = [&](const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 || (errno != EACCES && errno != ENOENT)) return 1;
        }
        return 0;
    };
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0) ::_exit(1);
        const int a = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY),
                  b = ::open(install.c_str(), O_RDONLY | O_DIRECTORY);
        if (a < 0 || b < 0 || ::flock(a, LOCK_EX | LOCK_NB) != 0 || ::flock(b, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
        const char said = char('0' + tryToOpen({folder + "/" + kKnownSerialsLockName}));
        if (::write(ready[1], &said, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(said, '0') << "the other user opened the memory's lock file";

    installation.Publish({{"quellar", GameScript("version 2")}}, 400);
    std::string result = run("", uid, gid);
    EXPECT_NE(result.find("question: There seems to be an update for Quellar. Do you want to install? -> no"),
              std::string::npos)
        << result;
    EXPECT_EQ(ReadText(folder + "/" + kKnownSerialsFileName),
              InstallationKey(fs::canonical(install).string()) + " 400\n");
    result = run("1 400", -1, -1);
    EXPECT_NE(result.find("The latest version of Quellar is installed."), std::string::npos) << result;
    EXPECT_EQ(ReadText(install + "/quellar"), GameScript("version 2"));
    EXPECT_EQ(ReadText(install + "/launcher.serial"), "400\n");

    ::kill(holder, SIGKILL);
    WaitCommand(holder);
    EXPECT_TRUE(fs::exists(install + "/" + kLockFileName));
    const pid_t later = ::fork();
    if (later == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0) ::_exit(1);
        ::_exit(tryToOpen({folder + "/" + kKnownSerialsLockName, install + "/" + kLockFileName}));
    }
    EXPECT_EQ(WaitCommand(later), 0) << "the other user opened a lock file";
}

}  // namespace
