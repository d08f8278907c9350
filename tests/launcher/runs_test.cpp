// The check run and the install run end to end against the loopback HTTP server: a temporary
// installation (the current folder), cache root and data folder, scripted questions and recorded
// process starts.
#include "tests/launcher/update_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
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

namespace {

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
        WriteText(Install + "/quellar", "game data, version 1");       // outdated
        WriteText(Install + "/readme.txt", "same in both versions");   // matching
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

    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"There seems to be an update for Quellar. Do you want to install?"});
    auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Path, platform::ProgramFolder() + "/launcher");   // its folder is writable: run directly
    EXPECT_EQ(starts[0].Args, std::vector<std::string>{"1"});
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
    EXPECT_EQ(DialogTexts(), (std::vector<std::string>{"There seems to be an update for Quellar. Do you want to install?",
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
    EXPECT_EQ(starts[0].Path, GameStart());   // started directly, never through the elevated start
    // The cache is private and left in place; no temporary files beside the installed ones.
    EXPECT_EQ(fs::status(CacheFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(ReadText(CacheFolder() + "/gfx/title.png"), "new title picture");
    for (const auto& [name, content] : Snapshot(Install))
        EXPECT_TRUE(Release.count(name) || content == "<folder>" || name == "launcher.ini" || name == "saves/keep.txt")
            << name;
    // A replaced file keeps its mode (the game stays executable).
    EXPECT_EQ(fs::status(Install + "/quellar").permissions(), mode);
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
        bool Closed;   // nothing listens on the port; else the server answers 404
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
        EXPECT_EQ(DialogTexts()[0], "The update server for Quellar could not be reached. Do you want to (re)start Quellar");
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
    auto manager = New<TDownloadManager>();
    manager->LocalINI();
    LauncherDrawingEnabled = false;
    ASSERT_TRUE(manager->DownloadFilelist());
    ASSERT_TRUE(manager->VerifyFilelist());
    manager->CreateDataBase();
    manager->ClearCache();
    manager->CreateIncomingDirs();

    EXPECT_EQ(manager->Downloading(), 1);
    // The second pass counts only what is left.
    EXPECT_EQ(manager->CalculateTotalBytes(), platform::FileSize(Root / "server0/gfx/title.png"));
    Publish(Release);   // now the server has it
    EXPECT_EQ(manager->Downloading(), 0);
    manager->InstallUpdates();
    ExpectReleaseInstalled();
    EXPECT_EQ(Requests("gfx/title.png"), 2);
    EXPECT_EQ(Requests("quellar"), 1);   // done in the first pass, not fetched again
}

TEST_F(Runs, PermanentChecksumMismatchGivesUpAfterTheBoundAndInstallsNothing) {
    auto lines = Publish(Release);
    InstallOldVersion();
    // The list promises another sum for the nested file: it can never match.
    for (auto& line : lines)
        if (line.rfind("gfx/gui/deep/nested.dat,", 0) == 0) {
            auto packed = platform::ReadWholeFile(Root / "server0/gfx/gui/deep/nested.dat", platform::MaxLoadBytes);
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
    std::string good = lines[0].substr(lines[0].find(','));   // the same numbers under other names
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
    // Only the installed file and the cache are new below the test's root.
    auto after = Snapshot(Root.Path());
    for (const auto& [name, content] : after) {
        bool allowed = outside.count(name) || name == "install/good.txt" || name.rfind("tmp/brinmoor", 0) == 0;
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
    EXPECT_EQ(ReadText(Install + "/other.txt"), "other");
}

TEST_F(Runs, ACacheFolderOfSomeoneElseOrALinkIsNotUsed) {
    testsupport::TempDir elsewhere;
    fs::create_directories(Temp + "/brinmoor");
    fs::create_directory_symlink(elsewhere.Path(), CacheFolder());
    Publish({{"a.txt", "a"}});
    LauncherMaxPasses = 1;
    platform::headless::ScriptDialogAnswers({false});
    // ClearCache removes the link itself, never what it points to; the cache is then made afresh.
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
    EXPECT_FALSE(fs::is_symlink(CacheFolder()));
    EXPECT_EQ(ReadText(Install + "/a.txt"), "a");

    // A cache root that cannot be made private (a file in the way) saves nothing and installs nothing.
    fs::remove_all(Temp + "/brinmoor");
    WriteText(Temp + "/brinmoor", "a file");
    fs::remove(Install + "/a.txt");
    platform::headless::ClearDialogs();
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_FALSE(fs::exists(Install + "/a.txt"));
    ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
    EXPECT_FALSE(platform::headless::RecordedDialogs()[0].Question);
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

TEST_F(Runs, AServerThatClosesEarlyFailsThatFileOnly) {
    auto lines = Publish({{"a.txt", "a"}, {"cut.txt", std::string(4000, 'c')}});
    std::string packed = ReadText(Root / "server0/cut.txt");
    Server->Truncated(ServerPath() + "/cut.txt", packed.substr(0, packed.size() / 2), packed.size());
    LauncherMaxPasses = 2;
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_FALSE(fs::exists(Install + "/a.txt"));   // all or nothing
    EXPECT_FALSE(fs::exists(Install + "/cut.txt"));
    EXPECT_EQ(Requests("cut.txt"), 2);

    // The list itself cut short: nothing is fetched or installed, and the notice says so.
    Server->Truncated(ServerPath() + "/launcher.dat", "a.txt,97,1,", 100);
    platform::headless::ClearDialogs();
    const auto requests = Server->Requests().size();
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
    EXPECT_FALSE(platform::headless::RecordedDialogs()[0].Question);
    EXPECT_EQ(Server->Requests().size(), requests + 1);   // the list only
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
