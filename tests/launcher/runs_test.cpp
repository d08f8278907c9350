// The check run and the install run end to end against the loopback HTTP server: a temporary
// installation (the current folder), cache root and data folder, scripted questions and recorded
// process starts.
#include "tests/launcher/update_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <thread>

using namespace launchertest;

// The replacement below pairs malloc with free, which the compiler cannot see through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// The largest single allocation made on the test's own thread while MeasureAllocations is set.
namespace {
std::atomic<bool> MeasureAllocations{false};
std::atomic<std::size_t> LargestAllocation{0};
std::thread::id MainThread = std::this_thread::get_id();
}  // namespace

void* operator new(std::size_t size) {
    if (MeasureAllocations && std::this_thread::get_id() == MainThread && size > LargestAllocation)
        LargestAllocation = size;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The temporary buffers of the stable algorithms come from the nothrow form: it must be ours as
// well, or the sanitizer's would be freed above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

// Sets or clears the immutable attribute (which binds root as well); false where the file system
// has none.
bool SetImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// A user id that names nobody on this machine.
unsigned UnknownUid() {
    unsigned uid = 2000000000;
    while (::getpwuid(uid)) ++uid;
    return uid;
}

const std::string LatestVersionQuestion = "The latest version of Quellar is installed. Do you want start Quellar?";

std::string NotInstalledQuestion(const std::string& first) {
    return "Some files of the update for Quellar could not be installed, the first of them \"" + first +
           "\". Do you want to start Quellar?";
}

class Runs : public ::testing::Test, public UpdateFixture {
protected:
    const std::string Game = "game data, version 2";
    std::map<std::string, std::string> Release = {
        {"quellar", Game},
        {"gfx/title.png", "new title picture"},
        {"gfx/gui/deep/nested.dat", std::string(5000, 'n') + "end"},
        {"readme.txt", "same in both versions"},
        {"empty.cfg", ""},
    };

    void InstallOldVersion() {
        WriteText(Install + "/quellar", "game data, version 1");      // outdated
        WriteText(Install + "/readme.txt", "same in both versions");  // matching
        // gfx/title.png and the nested file are missing
    }
    void ExpectReleaseInstalled() {
        for (const auto& [name, content] : Release) {
            EXPECT_TRUE(fs::is_regular_file(Install + "/" + name)) << name;
            EXPECT_EQ(ReadText(Install + "/" + name), content) << name;
        }
    }
    std::string GameStart() const { return platform::FixPath(Install + "/quellar"); }
    // The installation's settings name the test server, or a port nothing listens on.
    void PointAtServer(bool closedPort) {
        const std::string address =
            closedPort ? "127.0.0.1:" + std::to_string(testsupport::ClosedPort()) : Server->Address();
        WriteText(Install + "/launcher.ini",
                  "home = http://" + address + "/\r\npath = sub/updates/quellar/linux\r\nkey = " + Key.Hex() + "\r\n");
    }
};

TEST_F(Runs, EverythingMatchingAsksSorryAndStartsTheGameOnYes) {
    Publish(Release);
    for (const auto& [name, content] : Release) WriteText(Install + "/" + name, content);
    platform::headless::ScriptDialogAnswers({true});

    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);

    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"Sorry, no updates available. Do you want to (re)start Quellar"});
    auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Path, GameStart());
    EXPECT_TRUE(starts[0].Args.empty());
    // The window takes the background picture's size, or 480 x 192 without one.
    const auto& background = LauncherImages[3];
    EXPECT_EQ(platform::GraphicsWidth(), background ? platform::ImageWidth(background) : 480);
    EXPECT_EQ(platform::GraphicsHeight(), background ? platform::ImageHeight(background) : 192);
}

TEST_F(Runs, EverythingMatchingAndNoStartsNothing) {
    Publish(Release);
    for (const auto& [name, content] : Release) WriteText(Install + "/" + name, content);
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts().size(), 1u);
    EXPECT_TRUE(platform::headless::RecordedProcessStarts().empty());
}

TEST_F(Runs, OneDifferingFileStartsTheInstallRunElevatedAndTheCheckRunWritesNothing) {
    Publish(Release);
    InstallOldVersion();
    auto install = Snapshot(Install);
    auto temp = Snapshot(Temp);
    auto data = Snapshot(CommonAppDataFolder);
    platform::headless::ScriptDialogAnswers({true});

    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);

    EXPECT_EQ(DialogTexts(),
              std::vector<std::string>{"There seems to be an update for Quellar. Do you want to install?"});
    auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Path, platform::ProgramFolder() + "/launcher");  // its folder is writable: run directly
    // The install run takes no update older than the one this run verified.
    EXPECT_EQ(starts[0].Args, (std::vector<std::string>{"1", std::to_string(Serial)}));
    EXPECT_EQ(Snapshot(Install), install);
    EXPECT_EQ(Snapshot(Temp), temp);
    EXPECT_EQ(Snapshot(CommonAppDataFolder), data);
    // The check run fetches only the list and, before it offers the update, its signature.
    EXPECT_EQ(RequestedPaths(),
              (std::vector<std::string>{ServerPath() + "/launcher.dat", ServerPath() + "/launcher.sig"}));
}

TEST_F(Runs, DecliningTheInstallOffersTheGame) {
    Publish(Release);
    InstallOldVersion();
    platform::headless::ScriptDialogAnswers({false, true});
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts(),
              (std::vector<std::string>{"There seems to be an update for Quellar. Do you want to install?",
                                        "Do you want to (re)start Quellar"}));
    auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Path, GameStart());
}

TEST_F(Runs, InstallRunReplacesOutdatedAddsMissingAndNestedAndNeverFetchesMatchingFiles) {
    Publish(Release);
    InstallOldVersion();
    WriteText(Install + "/saves/keep.txt", "not listed");
    const auto mode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
    fs::permissions(Install + "/quellar", mode);
    platform::headless::ScriptDialogAnswers({true});

    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);

    ExpectReleaseInstalled();
    EXPECT_EQ(ReadText(Install + "/saves/keep.txt"), "not listed");
    EXPECT_EQ(Requests("readme.txt"), 0);
    EXPECT_EQ(Requests("quellar"), 1);
    EXPECT_EQ(Requests("gfx/gui/deep/nested.dat"), 1);
    EXPECT_EQ(DialogTexts(),
              std::vector<std::string>{"The latest version of Quellar is installed. Do you want start Quellar?"});
    auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Path, GameStart());  // started directly, never through the elevated start
    // The cache is private and left in place; no temporary files beside the installed ones.
    EXPECT_EQ(fs::status(CacheFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(ReadText(CacheFolder() + "/gfx/title.png"), "new title picture");
    // Beside the files, the installation keeps the serial of the update it installed.
    EXPECT_EQ(ReadText(Install + "/launcher.serial"), std::to_string(Serial) + "\n");
    for (const auto& [name, content] : Snapshot(Install))
        EXPECT_TRUE(Release.count(name) || content == "<folder>" || name == "launcher.ini" ||
                    name == "saves/keep.txt" || name == "launcher.serial")
            << name;
    // A replaced file keeps its mode (the game stays executable).
    EXPECT_EQ(fs::status(Install + "/quellar").permissions(), mode);
}

// A replaced file is the installing user's: it keeps no set-user-ID, set-group-ID or sticky bit of
// the file before (which would run it with that user's rights, root's perhaps), and when root
// writes it, nobody else may change it. Its execute bits stay.
TEST_F(Runs, AReplacedFileKeepsNoSetIdBitsAndRootsFilesAreClosedToOthers) {
    Publish(Release);
    struct Case {
        const char* Name;
        unsigned Before, AsRoot, AsUser;
    };
    const std::vector<Case> cases = {
        {"quellar", 04755, 0755, 0755},
        {"gfx/title.png", 02777, 0755, 0777},
        {"empty.cfg", 01666, 0644, 0666},
    };
    for (const Case& c : cases) {
        WriteText(Install + "/" + c.Name, "the old version");
        ASSERT_EQ(::chmod((Install + "/" + c.Name).c_str(), c.Before), 0) << c.Name;
        ASSERT_EQ(unsigned(fs::status(Install + "/" + c.Name).permissions() & fs::perms::mask), c.Before) << c.Name;
    }
    platform::headless::ScriptDialogAnswers({false});

    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);

    ExpectReleaseInstalled();
    for (const Case& c : cases)
        EXPECT_EQ(unsigned(fs::status(Install + "/" + c.Name).permissions() & fs::perms::mask),
                  ::geteuid() == 0 ? c.AsRoot : c.AsUser)
            << c.Name;
}

TEST_F(Runs, AnyNonEmptyArgumentIsTheInstallRunAndAnEmptyOneEndsAtOnce) {
    Publish(Release);
    EXPECT_EQ(RunToEnd([] { LauncherMain({""}); }), -1);
    EXPECT_FALSE(platform::GraphicsOpen());
    EXPECT_TRUE(Server->Requests().empty());

    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"x"}); }), 0);
    ExpectReleaseInstalled();
    EXPECT_TRUE(platform::headless::RecordedProcessStarts().empty());
}

// Without the list (nothing listens on the server's port, or the server has no list) the check run
// says so and offers the game, exactly as its other endings do; it writes nothing.
TEST_F(Runs, ACheckRunWithoutAListSaysSoAndOffersTheGame) {
    struct Case {
        const char* What;
        bool Closed;  // nothing listens on the port; else the server answers 404
        bool Answer;
    } cases[] = {{"closed port, yes", true, true}, {"closed port, no", true, false}, {"404, yes", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        platform::headless::ClearDialogs();
        platform::headless::ClearProcessStarts();
        PointAtServer(c.Closed);
        auto install = Snapshot(Install);
        auto temp = Snapshot(Temp);
        const auto requests = Server->Requests().size();
        platform::headless::ScriptDialogAnswers({c.Answer});

        EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);

        ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
        EXPECT_TRUE(platform::headless::RecordedDialogs()[0].Question);
        EXPECT_EQ(DialogTexts()[0],
                  "The update server for Quellar could not be reached. Do you want to (re)start Quellar");
        auto starts = platform::headless::RecordedProcessStarts();
        if (c.Answer) {
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].Path, GameStart());
            EXPECT_TRUE(starts[0].Args.empty());
        } else {
            EXPECT_TRUE(starts.empty());
        }
        EXPECT_EQ(Snapshot(Install), install);
        EXPECT_EQ(Snapshot(Temp), temp);
        // Only the list was asked for.
        EXPECT_EQ(Server->Requests().size(), requests + (c.Closed ? 0 : 1));
    }
}

// The install run without the list shows its notice that nothing was installed, asks nothing,
// starts nothing and makes no cache.
TEST_F(Runs, AnInstallRunWithoutAListSaysNothingWasInstalled) {
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed port" : "404");
        platform::headless::ClearDialogs();
        platform::headless::ClearProcessStarts();
        PointAtServer(closed);
        auto install = Snapshot(Install);
        platform::headless::ScriptDialogAnswers({true});

        EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);

        EXPECT_EQ(DialogTexts(), std::vector<std::string>{"The update of Quellar could not be downloaded completely. "
                                                          "Nothing was installed; please try again later."});
        ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
        EXPECT_FALSE(platform::headless::RecordedDialogs()[0].Question);
        EXPECT_TRUE(platform::headless::RecordedProcessStarts().empty());
        EXPECT_EQ(Snapshot(Install), install);
        EXPECT_EQ(Snapshot(Temp).size(), 0u);
    }
    EXPECT_EQ(RequestedPaths(), std::vector<std::string>{ServerPath() + "/launcher.dat"});
}

TEST_F(Runs, A404ThenA200TakesTwoPasses) {
    Publish(Release);
    InstallOldVersion();
    Server->Status(ServerPath() + "/gfx/title.png", 404);
    LauncherDrawingEnabled = false;
    auto manager = ReadyManager();
    ASSERT_TRUE(manager);

    EXPECT_EQ(manager->Downloading(), 1);
    // The second pass counts only what is left.
    EXPECT_EQ(manager->CalculateTotalBytes(), platform::FileSize(Root / "server0/gfx/title.png"));
    Publish(Release);  // now the server has it
    EXPECT_EQ(manager->Downloading(), 0);
    manager->InstallUpdates();
    ExpectReleaseInstalled();
    EXPECT_EQ(Requests("gfx/title.png"), 2);
    EXPECT_EQ(Requests("quellar"), 1);  // done in the first pass, not fetched again
}

TEST_F(Runs, PermanentChecksumMismatchGivesUpAfterTheBoundAndInstallsNothing) {
    auto lines = Publish(Release);
    InstallOldVersion();
    // The list promises another sum for the nested file: it can never match.
    for (auto& line : lines)
        if (line.rfind("gfx/gui/deep/nested.dat,", 0) == 0) {
            auto packed = platform::ReadWholeFile(Root / "server0/gfx/gui/deep/nested.dat", platform::kMaxLoadBytes);
            line = "gfx/gui/deep/nested.dat,12345,5003," + std::to_string(packed->size());
        }
    ServeList(lines);
    LauncherMaxPasses = 3;
    auto before = Snapshot(Install);
    platform::headless::ScriptDialogAnswers({true});

    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);

    EXPECT_EQ(Snapshot(Install), before);
    EXPECT_EQ(Requests("gfx/gui/deep/nested.dat"), 3);
    EXPECT_EQ(Requests("quellar"), 1);
    ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
    EXPECT_FALSE(platform::headless::RecordedDialogs()[0].Question);
    EXPECT_TRUE(platform::headless::RecordedProcessStarts().empty());
}

TEST_F(Runs, HostileNamesAreNeverRequestedAndNothingIsWrittenOutsideTheRoots) {
    auto lines = Publish({{"good.txt", "good"}});
    std::string good = lines[0].substr(lines[0].find(','));  // the same numbers under other names
    for (const char* name : {"../escape.txt", "/tmp/abs.txt", "a\\b.txt", "c:d.txt", "ctl\x01.txt", "sub/../up.txt",
                             "./dot.txt", "x//y.txt", "GOOD.TXT", "trail/", "..", "a..b"})
        lines.push_back(std::string(name) + good);
    ServeList(lines);
    Server->Serve(ServerPath() + "/../escape.txt", "bad");
    auto outside = Snapshot(Root.Path());
    platform::headless::ScriptDialogAnswers({false});

    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);

    EXPECT_EQ(ReadText(Install + "/good.txt"), "good");
    EXPECT_EQ(Requests("good.txt"), 1);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"Some files of the update for Quellar were refused as unsafe "
                                                      "and not installed. Do you want to start Quellar?"});
    for (const auto& path : RequestedPaths())
        EXPECT_TRUE(path == ServerPath() + "/launcher.dat" || path == ServerPath() + "/launcher.sig" ||
                    path == ServerPath() + "/good.txt")
            << path;
    // Only the installed file, the installation's serial and lock files and the cache are new below
    // the test's root.
    auto after = Snapshot(Root.Path());
    for (const auto& [name, content] : after) {
        bool allowed = outside.count(name) || name == "install/good.txt" || name == "install/launcher.serial" ||
                       name == std::string("install/") + kLockFileName || name.rfind("tmp/brinmoor", 0) == 0;
        EXPECT_TRUE(allowed) << name;
    }
    EXPECT_FALSE(fs::exists(Root / "escape.txt"));
    EXPECT_FALSE(fs::exists("/tmp/abs.txt"));
}

TEST_F(Runs, InstallingNeverFollowsALinkOutOfTheInstallation) {
    testsupport::TempDir elsewhere;
    fs::create_directory_symlink(elsewhere.Path(), Install + "/gfx");
    Publish({{"gfx/title.png", "picture"}, {"other.txt", "other"}});
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
    EXPECT_TRUE(fs::is_symlink(Install + "/gfx"));
    // The file whose folder is a link cannot be installed: it is said, and nothing is replaced.
    EXPECT_FALSE(fs::exists(Install + "/other.txt"));
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{NotInstalledQuestion("gfx/title.png")});
}

// In an installation that others may write, links planted where the run writes are replaced, never
// written through; new folders and files get their modes whatever the umask.
TEST_F(Runs, LinksPlantedInTheInstallationAreReplacedAndNewFoldersGetTheirModes) {
    testsupport::TempDir outside;
    WriteText(outside / "victim", "keep me");
    Publish({{"a.txt", "new a"}, {"b.txt", "new b"}, {"gfx/deep/c.png", "c"}});
    // A link at a temporary file's name and one in place of a file.
    fs::create_symlink(outside / "victim", Install + "/a.txt.launcher-new");
    fs::create_symlink(outside / "victim", Install + "/b.txt");
    platform::headless::ScriptDialogAnswers({false});
    const mode_t saved = ::umask(0077);
    const int code = RunToEnd([] { LauncherMain({"1"}); });
    ::umask(saved);
    EXPECT_EQ(code, 0);

    EXPECT_EQ(ReadText(outside / "victim"), "keep me");
    EXPECT_EQ(ReadText(Install + "/a.txt"), "new a");
    EXPECT_FALSE(fs::is_symlink(Install + "/b.txt"));
    EXPECT_EQ(ReadText(Install + "/b.txt"), "new b");
    EXPECT_FALSE(fs::exists(fs::symlink_status(Install + "/a.txt.launcher-new")));
    const auto readable =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    const auto enterable = readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    EXPECT_EQ(fs::status(Install + "/gfx").permissions(), enterable);
    EXPECT_EQ(fs::status(Install + "/gfx/deep").permissions(), enterable);
    EXPECT_EQ(fs::status(Install + "/gfx/deep/c.png").permissions(), readable);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{LatestVersionQuestion});
}

// The named cache ($TMPDIR/brinmoor/quellar) serves only when it and the folder on the way to it
// are the run's own and closed to others; otherwise it, and whatever it leads to, is left exactly as
// it is, and the update installs through a fresh private folder that is gone again at the end.
TEST_F(Runs, ACacheThatIsNotTheRunsOwnIsLeftAloneAndTheUpdateInstallsThroughAPrivateFolder) {
    const bool root = ::geteuid() == 0;
    const std::string brinmoor = Temp + "/brinmoor";
    struct Case {
        const char* What;
        bool NeedsRoot;
        std::function<void(const std::string& outside)> Arrange;
    };
    auto toNobody = [](const std::string& path) {
        ASSERT_EQ(::lchown(path.c_str(), NobodyUid(), NobodyGid()), 0) << path;
    };
    const std::vector<Case> cases = {
        {"brinmoor made by another user, holding a link to a folder outside", true,
         [&](const std::string& outside) {
             fs::create_directories(brinmoor);
             fs::create_directory_symlink(outside, CacheFolder());
             toNobody(brinmoor);
         }},
        {"a cache left by an earlier run of another user", true,
         [&](const std::string&) {
             fs::create_directories(CacheFolder() + "/gfx");
             WriteText(CacheFolder() + "/gfx/theirs.png", "theirs");
             fs::permissions(brinmoor, fs::perms::owner_all);
             fs::permissions(CacheFolder(), fs::perms::owner_all);
             toNobody(CacheFolder() + "/gfx/theirs.png");
             toNobody(CacheFolder() + "/gfx");
             toNobody(CacheFolder());
         }},
        {"brinmoor and its cache both left by another user", true,
         [&](const std::string&) {
             fs::create_directories(CacheFolder());
             WriteText(CacheFolder() + "/theirs.txt", "theirs");
             fs::permissions(CacheFolder(), fs::perms::owner_all);
             toNobody(CacheFolder() + "/theirs.txt");
             toNobody(CacheFolder());
             toNobody(brinmoor);
         }},
        {"brinmoor a link to a folder outside that holds a cache", false,
         [&](const std::string& outside) {
             fs::create_directories(outside + "/quellar");
             fs::permissions(outside + "/quellar", fs::perms::owner_all);
             WriteText(outside + "/quellar/kept.txt", "kept");
             fs::create_directory_symlink(outside, brinmoor);
         }},
        {"the cache a link to a folder outside", false,
         [&](const std::string& outside) {
             fs::create_directories(brinmoor);
             fs::permissions(brinmoor, fs::perms::owner_all);
             fs::create_directory_symlink(outside, CacheFolder());
         }},
        {"the cache open to everybody", false,
         [&](const std::string&) {
             fs::create_directories(CacheFolder());
             WriteText(CacheFolder() + "/planted.txt", "planted");
             fs::permissions(CacheFolder(), fs::perms::all);
         }},
        {"brinmoor open to everybody", false,
         [&](const std::string&) {
             fs::create_directories(CacheFolder());
             fs::permissions(CacheFolder(), fs::perms::owner_all);
             WriteText(CacheFolder() + "/old.txt", "old");
             fs::permissions(brinmoor, fs::perms::all);
         }},
        {"a file where brinmoor goes", false, [&](const std::string&) { WriteText(brinmoor, "a file"); }},
    };
    Publish({{"a.txt", "a"}, {"gfx/b.png", "b"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.NeedsRoot && !root) {
            std::printf("skipped without root (it gives folders to another user): %s\n", c.What);
            continue;
        }
        testsupport::TempDir outside;
        WriteText(outside / "precious.txt", "keep me");
        c.Arrange(outside.Path().string());
        fs::remove_all(Install + "/gfx");
        fs::remove(Install + "/a.txt");
        platform::headless::ClearDialogs();
        const auto temp = Snapshot(Temp), away = Snapshot(outside.Path());
        struct stat before {};
        ASSERT_EQ(::lstat(brinmoor.c_str(), &before), 0);
        platform::headless::ScriptDialogAnswers({false});

        EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);

        EXPECT_EQ(ReadText(Install + "/a.txt"), "a");
        EXPECT_EQ(ReadText(Install + "/gfx/b.png"), "b");
        EXPECT_EQ(DialogTexts(), std::vector<std::string>{LatestVersionQuestion});
        // Nothing outside, nothing below the temporary folder was touched (the private folder
        // is gone again), and brinmoor keeps its owner and mode.
        EXPECT_EQ(Snapshot(outside.Path()), away);
        EXPECT_EQ(Snapshot(Temp), temp);
        struct stat after {};
        ASSERT_EQ(::lstat(brinmoor.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        fs::remove_all(brinmoor);
    }
}

TEST_F(Runs, TheRunsOwnCacheIsEmptiedUsedAndLeftInPlace) {
    fs::create_directories(CacheFolder() + "/old");
    fs::permissions(Temp + "/brinmoor", fs::perms::owner_all);
    fs::permissions(CacheFolder(), fs::perms::owner_all);
    WriteText(CacheFolder() + "/old/stale.txt", "stale");
    Publish({{"a.txt", "a"}});
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_EQ(ReadText(Install + "/a.txt"), "a");
    EXPECT_EQ(Snapshot(CacheFolder()), (std::map<std::string, std::string>{{"a.txt", "a"}}));
    EXPECT_EQ(fs::status(CacheFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
}

// Where a file cannot take its place (a folder in the way, an immutable file), it is said, with its
// name, and the latest version is not claimed. Nothing is replaced once a temporary file cannot be
// written; once a rename fails, the files after it stay as they were (the programs come last).
TEST_F(Runs, AFileThatCannotBeInstalledIsSaidAndTheLatestVersionIsNotClaimed) {
    struct Case {
        const char* What;
        std::string Blocked;                       // the file named in the question
        std::function<bool()> Arrange;             // false: this machine cannot show it
        std::map<std::string, std::string> After;  // the files afterwards
    };
    const std::map<std::string, std::string> old = {{"a.txt", "old a"}, {"quellar", "game data, version 1"}};
    std::vector<std::string> immutable;
    const std::vector<Case> cases = {
        {"a folder with a file in it where b.txt goes",
         "b.txt",
         [&] {
             WriteText(Install + "/b.txt/inside.txt", "inside");
             return true;
         },
         {{"a.txt", "old a"}, {"quellar", "game data, version 1"}, {"b.txt/inside.txt", "inside"}}},
        {"an immutable a.txt",
         "a.txt",
         [&] {
             immutable.push_back(Install + "/a.txt");
             return SetImmutable(Install + "/a.txt", true);
         },
         {{"a.txt", "old a"}, {"quellar", "game data, version 1"}}},
        {"an immutable game, whose program is renamed last",
         "quellar",
         [&] {
             immutable.push_back(Install + "/quellar");
             return SetImmutable(Install + "/quellar", true);
         },
         {{"a.txt", "new a"}, {"b.txt", "new b"}, {"quellar", "game data, version 1"}}},
    };
    Publish({{"a.txt", "new a"}, {"b.txt", "new b"}, {"quellar", Game}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        for (const auto& [name, content] : old) WriteText(Install + "/" + name, content);
        platform::headless::ClearDialogs();
        platform::headless::ClearProcessStarts();
        if (!c.Arrange()) {
            std::printf("skipped (this file system cannot make a file immutable): %s\n", c.What);
            continue;
        }
        platform::headless::ScriptDialogAnswers({true});

        EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);

        EXPECT_EQ(DialogTexts(), std::vector<std::string>{NotInstalledQuestion(c.Blocked)});
        EXPECT_EQ(platform::headless::RecordedProcessStarts().size(), 1u) << "the game is still offered";
        for (const auto& [name, content] : c.After) EXPECT_EQ(ReadText(Install + "/" + name), content) << name;
        for (const auto& [name, content] : Snapshot(Install)) {
            EXPECT_EQ(name.find(".launcher-new"), std::string::npos) << name;
            EXPECT_TRUE(c.After.count(name) || content == "<folder>" || name == "launcher.ini") << name;
        }
        for (const std::string& path : immutable) SetImmutable(path, false);
        immutable.clear();
        fs::remove_all(Install + "/b.txt");
    }
}

// The same bytes in another order have the same size and byte sum: the installed file is compared
// with the signed SHA-256, so both runs see it differ, and the install run fetches and installs it.
TEST_F(Runs, AChangedFileOfTheSameSizeAndByteSumIsFetched) {
    Publish(Release);
    for (const auto& [name, content] : Release) WriteText(Install + "/" + name, content);
    std::string swapped = Game;
    std::swap(swapped[0], swapped[1]);  // "agme data, version 2"
    ASSERT_NE(swapped, Game);
    WriteText(Install + "/quellar", swapped);

    platform::headless::ScriptDialogAnswers({false, false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts(),
              (std::vector<std::string>{"There seems to be an update for Quellar. Do you want to install?",
                                        "Do you want to (re)start Quellar"}));

    platform::headless::ClearDialogs();
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    ExpectReleaseInstalled();
    EXPECT_EQ(Requests("quellar"), 1);
    EXPECT_EQ(Requests("readme.txt"), 0);  // the files as signed are still never fetched
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{LatestVersionQuestion});

    // Now the installation is the one signed.
    platform::headless::ClearDialogs();
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"Sorry, no updates available. Do you want to (re)start Quellar"});
}

// A name longer than the file systems take could never be cached or installed: it is refused as
// unsafe, like the other names no file may have, and never asked for. The longest names taken are
// cached and installed: a folder's name of 255 bytes, a file's own name of 242 (its temporary name
// beside its target, with ".launcher-new", has 255), a whole name of 4095 bytes.
TEST_F(Runs, NamesLongerThanTheFileSystemsTakeAreRefusedAndTheLongestTakenOnesInstall) {
    // 15 folders of 255 bytes, then one of 12 (or 13) and a file of 242: 4095 (4096) bytes in all.
    std::string deep;
    for (char c = 'a'; c < 'a' + 15; ++c) deep += std::string(255, c) + "/";
    const std::string deepest = deep + std::string(12, 'p') + "/" + std::string(242, 'z');
    const std::string tooDeep = deep + std::string(13, 'q') + "/" + std::string(242, 'z');
    ASSERT_EQ(deepest.size(), 4095u);
    struct Case {
        const char* What;
        std::string Name;
        bool Taken;
    };
    const std::vector<Case> cases = {
        {"a file's name of 242 bytes", std::string(242, 'f'), true},
        {"a folder's name of 255 bytes", std::string(255, 'd') + "/x.txt", true},
        {"a whole name of 4095 bytes", deepest, true},
        {"a file's name of 243 bytes", std::string(243, 'g'), false},
        {"a file's name of 256 bytes", std::string(256, 'h'), false},
        {"a folder's name of 256 bytes", std::string(256, 'e') + "/x.txt", false},
        {"a whole name of 4096 bytes", tooDeep, false},
    };
    // What the run leaves below the installation and the cache goes through folder handles (the
    // paths are longer than a path may be).
    struct Tidy {
        std::vector<std::string> Roots;
        ~Tidy() {
            for (const std::string& root : Roots)
                for (const auto& entry : platform::Folder::Open(root).List())
                    if (entry.Name.size() > 200) platform::Folder::Open(root).Remove(entry.Name);
        }
    } tidy{{Install, CacheFolder()}};
    auto lines = Publish({{"good.txt", "good"}});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string content = "file " + std::to_string(i);
        const platform::Bank bytes(content.begin(), content.end());
        BankPtr packed = CompressBank(bytes, 9);
        Digests[cases[i].Name] = platform::Sha256(bytes.data(), bytes.size());
        lines.push_back(cases[i].Name + "," + std::to_string(BankSum(bytes)) + "," + std::to_string(bytes.size()) +
                        "," + std::to_string(packed->size()));
        Server->Serve(ServerPath() + "/" + cases[i].Name, std::string(packed->begin(), packed->end()));
    }
    ServeList(lines);
    platform::headless::ScriptDialogAnswers({false});

    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);

    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"Some files of the update for Quellar were refused as unsafe "
                                                      "and not installed. Do you want to start Quellar?"});
    EXPECT_EQ(ReadText(Install + "/good.txt"), "good");
    const platform::Folder installation = platform::Folder::Open(Install),
                           cache = platform::Folder::Open(CacheFolder());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Requests(c.Name), c.Taken ? 1 : 0);
        const auto installed = installation.ReadFile(c.Name, 100), cached = cache.ReadFile(c.Name, 100);
        EXPECT_EQ(installed.has_value(), c.Taken);
        EXPECT_EQ(cached.has_value(), c.Taken);
        if (installed) {
            EXPECT_EQ(std::string(installed->begin(), installed->end()), "file " + std::to_string(i));
        }
    }
}

// Listed names go into the request line percent-encoded, so a name with a blank, "%", "?" or "#"
// asks for that very file.
TEST_F(Runs, NamesWithABlankAPercentAQuestionMarkOrAHashAreFetchedAsTheyAre) {
    const std::map<std::string, std::string> files = {
        {"odd name 100%.txt", "odd"}, {"gfx/what?.png", "question"}, {"notes #1.txt", "hash"}, {"plain.txt", "plain"}};
    Publish(files);
    platform::headless::ScriptDialogAnswers({false});

    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);

    for (const auto& [name, content] : files) EXPECT_EQ(ReadText(Install + "/" + name), content) << name;
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{LatestVersionQuestion});
    std::vector<std::string> targets;
    for (const auto& request : Server->Requests()) targets.push_back(request.Target);
    for (const char* encoded : {"/odd%20name%20100%25.txt", "/gfx/what%3F.png", "/notes%20%231.txt", "/plain.txt"})
        EXPECT_NE(std::find(targets.begin(), targets.end(), ServerPath() + encoded), targets.end()) << encoded;
}

// A line slower than the old fixed total limit still brings the file: the limit grows with the
// listed size at a low floor rate (here lowered with the other limits).
TEST_F(Runs, ABodySlowerThanTheOldTotalLimitStillArrives) {
    Publish({{"slow.bin", Noise(6000, 7)}});
    const std::string packed = ReadText(Root / "server0/slow.bin");
    // 500 bytes every 100 ms, about 5 KB/s: a second and more for the file.
    Server->Slow(ServerPath() + "/slow.bin", packed, 500, 100);
    const platform::NetLimits saved = platform::GetNetLimits();
    platform::NetLimits limits = saved;
    limits.TotalMs = 300;
    limits.MinBytesPerSecond = 2048;
    limits.IdleMs = 2000;
    platform::SetNetLimits(limits);
    LauncherMaxPasses = 1;
    platform::headless::ScriptDialogAnswers({false});

    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    platform::SetNetLimits(saved);

    EXPECT_EQ(ReadText(Install + "/slow.bin"), Noise(6000, 7));
    EXPECT_EQ(Requests("slow.bin"), 1);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{LatestVersionQuestion});
}

// Even when the stream's own cap is the listed size (as 256 MB is for a file listed at 256 MB), a
// body one byte longer than listed is seen as too long: the download's cap replaces the stream's.
TEST_F(Runs, ABodyOneByteOverItsListedSizeIsRefusedAtTheStreamsOwnCap) {
    // Larger than the list and its signature, which the lowered cap must not cut.
    Publish({{"a.txt", Noise(20000, 7)}});
    const std::string packed = ReadText(Root / "server0/a.txt");
    // No Content-Length: the body is read to the end of the connection.
    Server->Raw(ServerPath() + "/a.txt", "HTTP/1.0 200 OK\r\n\r\n" + packed + "x");
    const platform::NetLimits saved = platform::GetNetLimits();
    platform::NetLimits limits = saved;
    limits.MaxBody = packed.size();
    platform::SetNetLimits(limits);
    LauncherMaxPasses = 1;

    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    platform::SetNetLimits(saved);

    EXPECT_FALSE(fs::exists(Install + "/a.txt"));
    ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
    EXPECT_FALSE(platform::headless::RecordedDialogs()[0].Question);
}

// A run as root starts the game only as the user who asked for the update (PKEXEC_UID); without
// one that is known, the game is not started and the run says why.
// The game starts as the user who asked for the update: a run as root that root started directly
// (no PKEXEC_UID), or that root raised (PKEXEC_UID 0), starts it as root; one raised through pkexec
// by a user starts it as that user; one whose PKEXEC_UID names nobody known does not start it, and
// says why.
TEST_F(Runs, TheGameStartsAsTheUserWhoAskedAndNeverForAnUnknownOne) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: only a run as root switches users or refuses";
    Publish(Release);
    for (const auto& [name, content] : Release) WriteText(Install + "/" + name, content);
    struct Case {
        const char* What;
        std::optional<std::string> PkexecUid;
        long Uid;            // whom the game runs as; -1: not started
        std::string Reason;  // why not
    };
    const std::vector<Case> cases = {
        {"started directly by root", std::nullopt, 0, ""},
        {"raised by root", "0", 0, ""},
        {"raised by a user", std::to_string(NobodyUid()), long(NobodyUid()), ""},
        {"an unknown user", std::to_string(UnknownUid()), -1, ", PKEXEC_UID, is not known"},
        {"not a user number", "nobody", -1, "PKEXEC_UID is not a user number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        testsupport::ScopedEnv uid("PKEXEC_UID", c.PkexecUid);
        platform::headless::ClearDialogs();
        platform::headless::ClearProcessStarts();
        platform::headless::ScriptDialogAnswers({true});

        EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);

        const auto texts = DialogTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], "Sorry, no updates available. Do you want to (re)start Quellar");
        const auto starts = platform::headless::RecordedProcessStarts();
        if (c.Uid >= 0) {
            EXPECT_EQ(texts.size(), 1u);
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].Path, GameStart());
            EXPECT_EQ(starts[0].Uid, c.Uid);
            continue;
        }
        EXPECT_TRUE(starts.empty());
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(
            texts[1].rfind("Quellar was not started: the user who asked for administrator rights is not known", 0), 0u)
            << texts[1];
        EXPECT_NE(texts[1].find(c.Reason), std::string::npos) << texts[1];
        EXPECT_FALSE(platform::headless::RecordedDialogs()[1].Question);
    }
}

// A refused, cancelled or impossible elevation (pkexec missing, the password prompt dismissed) is
// said, and the game is offered; nothing was installed.
TEST_F(Runs, AnInstallRunThatDoesNotStartIsSaidAndTheGameOffered) {
    Publish(Release);
    InstallOldVersion();
    const auto install = Snapshot(Install);
    for (const bool play : {true, false}) {
        SCOPED_TRACE(play ? "the game wanted" : "no game");
        platform::headless::ClearDialogs();
        platform::headless::ClearProcessStarts();
        platform::headless::ScriptDialogAnswers({true, play});
        platform::headless::ScriptProcessStartResults({false});

        EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);

        EXPECT_EQ(DialogTexts(),
                  (std::vector<std::string>{"There seems to be an update for Quellar. Do you want to install?",
                                            "The update of Quellar could not be started. Do you want to (re)start "
                                            "Quellar"}));
        const auto starts = platform::headless::RecordedProcessStarts();
        ASSERT_EQ(starts.size(), play ? 2u : 1u);
        EXPECT_EQ(starts[0].Path, platform::ProgramFolder() + "/launcher");
        EXPECT_FALSE(starts[0].Started);
        if (play) {
            EXPECT_EQ(starts[1].Path, GameStart());
        }
        EXPECT_EQ(Snapshot(Install), install);
    }
}

// Where no box can be shown, a question whether to install counts as no and one whether to start
// the game as yes: the player is never left without the game, and nothing is installed unasked.
TEST_F(Runs, QuestionsThatCannotBeShownInstallNothingAndStartTheGame) {
    Publish(Release);
    InstallOldVersion();
    platform::headless::ScriptDialogsCannotShow(true);

    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);

    EXPECT_EQ(DialogTexts(),
              (std::vector<std::string>{"There seems to be an update for Quellar. Do you want to install?",
                                        "Do you want to (re)start Quellar"}));
    const auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Path, GameStart());
}

TEST_F(Runs, HugeStatedLengthsAndBodiesAllocateNothingLarge) {
    auto lines = Publish({{"small.txt", "small"}, {"big.txt", "big"}, {"liar.txt", "liar"}});
    for (auto& line : lines) {
        // A list size beyond the limit: the entry is refused.
        if (line.rfind("big.txt,", 0) == 0) line = "big.txt,300,3,2000000000";
        // A body that states an unpacked length of 2 GB.
        if (line.rfind("liar.txt,", 0) == 0) line = "liar.txt,437,4,100";
        // small.txt: a body far beyond its listed compressed size.
    }
    ServeList(lines);
    std::string liar = "\xff\xff\xff\x7f" + std::string(96, 'z');
    Server->Serve(ServerPath() + "/liar.txt", liar);
    Server->Oversized(ServerPath() + "/small.txt", 64 << 20, false);
    LauncherMaxPasses = 1;
    LauncherDrawingEnabled = false;
    platform::headless::ScriptDialogAnswers({false});

    LargestAllocation = 0;
    MeasureAllocations = true;
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    MeasureAllocations = false;

    EXPECT_LT(LargestAllocation.load(), std::size_t(1) << 20);
    EXPECT_EQ(Requests("big.txt"), 0);
    EXPECT_EQ(Requests("liar.txt"), 1);
    EXPECT_FALSE(fs::exists(Install + "/small.txt"));
    EXPECT_FALSE(fs::exists(Install + "/liar.txt"));
}

TEST_F(Runs, AStalledServerIsEndedByTheIdleTimeout) {
    Publish({{"a.txt", "a"}, {"stalled.txt", "s"}});
    Server->Stall(ServerPath() + "/stalled.txt");
    platform::NetLimits saved = platform::GetNetLimits(), limits = saved;
    limits.IdleMs = 200;
    platform::SetNetLimits(limits);
    LauncherMaxPasses = 2;
    auto before = Snapshot(Install);
    platform::headless::ScriptDialogAnswers({false});

    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    platform::SetNetLimits(saved);

    EXPECT_EQ(Snapshot(Install), before);
    EXPECT_EQ(Requests("stalled.txt"), 2);
    ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
    EXPECT_FALSE(platform::headless::RecordedDialogs()[0].Question);
}

TEST_F(Runs, ClosingTheWindowDuringADownloadEndsTheRunWithNothingInstalled) {
    Publish({{"first.txt", std::string(3000, 'f')}, {"second.txt", "s"}});
    auto before = Snapshot(Install);
    platform::headless::RequestClose();

    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);

    EXPECT_EQ(Snapshot(Install), before);
    EXPECT_TRUE(DialogTexts().empty());
    EXPECT_EQ(Requests("second.txt"), 0);
}

// A server that accepts and then says nothing, or trickles a byte at a time (never silent long
// enough for a wait to run out, never 1024 bytes for the next check), holds no run: the close
// request is asked for all through the download, so a close ends the run at once, long before the
// idle limit or the 1024th byte would.
TEST_F(Runs, ACloseRequestWhileTheServerSaysNothingOrTricklesEndsTheRunAtOnce) {
    // The player closes the window a third of a second into the pass.
    struct Case {
        const char* What;
        std::function<void(const std::string& path, const std::string& packed)> Serve;
    };
    const std::vector<Case> cases = {
        {"says nothing", [&](const std::string& path, const std::string&) { Server->Stall(path); }},
        // A byte every 20 ms: 1024 of them would take 20 s.
        {"trickles", [&](const std::string& path, const std::string& packed) { Server->Slow(path, packed, 1, 20); }},
    };
    Publish({{"a.txt", Noise(3000, 5)}, {"b.txt", "b"}});
    const std::string packed = ReadText(Root / "server0/a.txt");
    const platform::NetLimits saved = platform::GetNetLimits();
    platform::NetLimits limits = saved;
    limits.IdleMs = 15000;  // what the silence alone would cost
    platform::SetNetLimits(limits);
    LauncherDrawingEnabled = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Serve(ServerPath() + "/a.txt", packed);
        const int before = Requests("a.txt");
        auto manager = ReadyManager<ClosingManager>();
        ASSERT_TRUE(manager);
        const auto start = std::chrono::steady_clock::now();
        manager->CloseAt = start + std::chrono::milliseconds(300);

        EXPECT_EQ(RunToEnd([&] { manager->Downloading(); }), 0);
        const auto took = std::chrono::steady_clock::now() - start;

        // Ended by the close (a generous bound, far below what the server would hold it), while
        // fetching a.txt.
        EXPECT_LT(took, std::chrono::seconds(5));
        EXPECT_GT(manager->Asked, 3);
        EXPECT_EQ(Requests("a.txt"), before + 1);
        EXPECT_EQ(Requests("b.txt"), 0);
        EXPECT_FALSE(fs::exists(Install + "/a.txt"));
    }
    platform::SetNetLimits(saved);
}

// A file whose stream cannot be opened still lets the close request be seen and keeps the screen
// drawn, so a server that refuses every file does not hide a close until the pass ends.
TEST_F(Runs, AFileThatCannotBeOpenedStillSeesTheCloseRequestAndRedraws) {
    Publish({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}});
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) Server->Status(ServerPath() + "/" + name, 404);
    class Counting : public TDownloadManager {
    public:
        int Renders = 0, CloseAtRender = 0;
        int Render() override {
            if (++Renders == CloseAtRender) platform::headless::RequestClose();
            platform::headless::AdvanceTime(17);  // a display frame per redraw
            return 0;
        }
    };
    // Drawn at the pass's start, after each file that failed, and at its end.
    auto manager = ReadyManager<Counting>();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->Downloading(), 3);
    EXPECT_EQ(manager->Renders, 2 + 3);

    // A close asked for while the first file is tried ends the run before the next one.
    manager = ReadyManager<Counting>();
    ASSERT_TRUE(manager);
    manager->CloseAtRender = 1;
    const int before = Requests("b.txt");
    EXPECT_EQ(RunToEnd([&] { manager->Downloading(); }), 0);
    EXPECT_EQ(Requests("b.txt"), before);
}

TEST_F(Runs, AServerThatClosesEarlyFailsThatFileOnly) {
    auto lines = Publish({{"a.txt", "a"}, {"cut.txt", std::string(4000, 'c')}});
    std::string packed = ReadText(Root / "server0/cut.txt");
    Server->Truncated(ServerPath() + "/cut.txt", packed.substr(0, packed.size() / 2), packed.size());
    LauncherMaxPasses = 2;
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_FALSE(fs::exists(Install + "/a.txt"));  // all or nothing
    EXPECT_FALSE(fs::exists(Install + "/cut.txt"));
    EXPECT_EQ(Requests("cut.txt"), 2);

    // The list itself cut short: nothing is fetched or installed, and the notice says so.
    Server->Truncated(ServerPath() + "/launcher.dat", "a.txt,97,1,", 100);
    platform::headless::ClearDialogs();
    const auto requests = Server->Requests().size();
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
    EXPECT_FALSE(platform::headless::RecordedDialogs()[0].Question);
    EXPECT_EQ(Server->Requests().size(), requests + 1);  // the list only
    EXPECT_FALSE(fs::exists(Install + "/a.txt"));
}

TEST_F(Runs, AGarbageListInstallsNothingAndAsksNothingUnsafe) {
    std::string garbage;
    for (int i = 0; i < 20000; ++i) garbage += char((i * 7919 + i / 13) & 255);
    Server->Serve(ServerPath() + "/launcher.dat", garbage);
    auto before = Snapshot(Install);
    LauncherMaxPasses = 1;
    platform::headless::ScriptDialogAnswers({true});
    RunToEnd([] { LauncherMain({"1"}); });
    EXPECT_EQ(Snapshot(Install), before);
    for (const auto& path : RequestedPaths()) EXPECT_EQ(path.find(".."), std::string::npos) << path;
}

}  // namespace
