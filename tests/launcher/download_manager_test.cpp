// The download manager's parts: the list and its database, the byte-sum comparison, the server
// setting, the game start and the two progress screens.
#include "tests/launcher/launcher_process.h"

#include "launcher/known_serials.h"
#include "tests/support/fifo_read.h"

#include "platform/builtin_files.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <thread>

using namespace launchertest;

namespace {

class DownloadManager : public ::testing::Test, public UpdateFixture {
protected:
    mTDownloadManagerPtr Manager = New<mTDownloadManager>();

    void SetUp() override {
        Manager->Home = "http::example.org";
        Manager->Path = "sub/updates";
        Manager->Cache = "/tmp/cache";
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : Manager->Database) names.push_back(entry->InstalledRootFile);
        return names;
    }
};

TEST_F(DownloadManager, EntryFieldsFollowTheNameAndTheServerLayout) {
    Manager->Filelist = {"gfx/gui/box.png,1234,100,60"};
    Manager->CreateDataBase();
    ASSERT_EQ(Manager->Database.size(), 1u);
    const auto& e = *Manager->Database[0];
    EXPECT_EQ(e.SourcePath, "http::example.org/sub/updates/gfx/gui/box.png");
    EXPECT_EQ(e.IncomingFile, "/tmp/cache/gfx/gui/box.png");
    EXPECT_EQ(e.IncomingDir, "/tmp/cache/gfx/gui");
    EXPECT_EQ(e.InstalledRootFile, "gfx/gui/box.png");
    EXPECT_EQ(e.InstalledRootDir, "gfx/gui");
    EXPECT_EQ(e.Checksum, 1234);
    EXPECT_EQ(e.Size, 100);
    EXPECT_EQ(e.SizeCompressed, 60);
    EXPECT_TRUE(e.UnInstalledRootDir.empty());

    Manager->Path = "";
    Manager->Database.clear();
    Manager->Filelist = {"top.txt,1,1,4"};
    Manager->CreateDataBase();
    ASSERT_EQ(Manager->Database.size(), 1u);
    EXPECT_EQ(Manager->Database[0]->SourcePath, "http::example.org/top.txt");
    EXPECT_EQ(Manager->Database[0]->InstalledRootDir, "");
}

TEST_F(DownloadManager, OnlySafeFourFieldLinesBecomeEntries) {
    struct Case {
        std::string Line;
        bool Accepted;
    };
    const std::vector<Case> cases = {
        {"ok.txt,10,2,12", true},
        {"", false},
        {"three.txt,10,2", false},
        {"five.txt,10,2,12,9", false},
        {"comma,name.txt,10,2,12", false},  // a "," splits the name: five fields
        {"neg.txt,-5,2,12", true},          // a sum past 2^31 may be written signed
        {"big.txt,4294967295,2,12", true},  // ... or unsigned
        {"toobig.txt,4294967296,2,12", false},
        {"hex.txt,0x10,2,12", false},
        {"space.txt, 10,2,12", false},
        {"negsize.txt,10,-2,12", false},
        {"huge.txt,10,268435457,12", false},
        {"tiny.txt,10,2,3", false},  // no room for the stated length
        {"/abs.txt,10,2,12", false},
        {"../up.txt,10,2,12", false},
        {"a/../../up.txt,10,2,12", false},
        {"a\\b.txt,10,2,12", false},
        {"c:b.txt,10,2,12", false},
        {"tab\t.txt,10,2,12", false},
        {"del\x7f.txt,10,2,12", false},
        {"a//b.txt,10,2,12", false},
        {"./b.txt,10,2,12", false},
        {"dir/,10,2,12", false},
        {"ok.txt,10,2,12", false},  // a repeat
        {"OK.TXT,10,2,12", false},  // a repeat where case does not count
        {"deep/er/file.bin,10,2,12", true},
        {"deep/er,10,2,12", false},           // a file where a listed file needs a folder
        {"ok.txt/inner.txt,10,2,12", false},  // a folder where a file is listed
        {"bad.txt,x,2,12", false},
        {"bad.txt,10,2,12", true},                    // a refused line does not count as a repeat
        {std::string(243, 'n') + ",10,2,12", false},  // no room for the installer's temporary name
        {"launcher.serial,10,2,12", false},           // the installation's own serial
        {"launcher.lock,10,2,12", false},             // ... and lock file
        {"data/launcher.serial,10,2,12", true},
    };
    for (const auto& c : cases) Manager->Filelist.push_back(c.Line);
    Manager->CreateDataBase();
    std::vector<std::string> expected;
    for (const auto& c : cases)
        if (c.Accepted) expected.push_back(c.Line.substr(0, c.Line.find(',')));
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Manager->Database[1]->Checksum, -5);
    EXPECT_EQ(Manager->Database[2]->Checksum, -1);
}

TEST_F(DownloadManager, StripUpdateSuffixRemovesEveryUpdateFromTheInstalledName) {
    StripUpdateSuffix = 1;
    Manager->Filelist = {"gfx.update/a.png.update,1,1,4"};
    Manager->CreateDataBase();
    StripUpdateSuffix = 0;
    ASSERT_EQ(Manager->Database.size(), 1u);
    EXPECT_EQ(Manager->Database[0]->InstalledRootFile, "gfx/a.png");
    EXPECT_EQ(Manager->Database[0]->IncomingFile, "/tmp/cache/gfx.update/a.png.update");
}

TEST_F(DownloadManager, TotalBytesCountsOnlyFilesWhoseSumDiffers) {
    WriteText(Install + "/same.txt", "ab");                      // sum 195
    WriteText(Install + "/swapped.txt", "ba");                   // other content, same sum
    WriteText(Install + "/old.txt", "aa");                       // sum 194
    WriteText(Install + "/longer.txt", std::string("ab\0", 3));  // the listed sum, another size
    Manager->Filelist = {"same.txt,195,2,10",    "swapped.txt,195,2,20", "old.txt,195,2,40",
                         "missing.txt,195,2,80", "empty.txt,0,0,8",      "longer.txt,195,2,160"};
    Manager->CreateDataBase();
    // A missing file differs even when its listed sum is 0, the sum of nothing.
    EXPECT_EQ(Manager->CalculateTotalBytes(), 40 + 80 + 8 + 160);
    WriteText(Install + "/longer.txt", "ab");
    WriteText(Install + "/empty.txt", "");
    WriteText(Install + "/missing.txt", "ab");
    WriteText(Install + "/old.txt", "ab");
    EXPECT_EQ(Manager->CalculateTotalBytes(), 0);
    // A link in place of a file counts as different.
    fs::remove(Install + "/same.txt");
    fs::create_symlink(Install + "/old.txt", Install + "/same.txt");
    EXPECT_EQ(Manager->CalculateTotalBytes(), 10);
}

// Where the list is signed, an installed file is the listed one only when its SHA-256 is the signed
// one: the byte sum does not see the same bytes in another order.
TEST_F(DownloadManager, WithSignedDigestsInstalledFilesAreComparedByTheirSha256) {
    WriteText(Install + "/same.txt", "ab");
    WriteText(Install + "/swapped.txt", "ba");  // the listed size and sum, other content
    WriteText(Install + "/other.txt", "ab");    // the listed size and sum, another digest signed
    const auto digest = [](const std::string& text) { return platform::Sha256(text.data(), text.size()); };
    Manager->SignedDigests = {{"same.txt", digest("ab")}, {"swapped.txt", digest("ab")}, {"other.txt", digest("xy")}};
    Manager->Filelist = {"same.txt,195,2,10", "swapped.txt,195,2,20", "other.txt,195,2,40", "unsigned.txt,195,2,80"};
    Manager->CreateDataBase();
    // unsigned.txt (no digest) is compared by its sum: missing, it differs.
    EXPECT_EQ(Manager->CalculateTotalBytes(), 20 + 40 + 80);
    WriteText(Install + "/unsigned.txt", "ba");
    WriteText(Install + "/swapped.txt", "ab");
    EXPECT_EQ(Manager->CalculateTotalBytes(), 40);
}

TEST_F(DownloadManager, CopyUpdateDirStripsUpdateAndNeverLeavesTheDestination) {
    const std::string source = Root / "cache", outside = Root / "outside";
    fs::create_directories(outside);
    const std::map<std::string, std::string> copied = {
        {"a.txt", "A"}, {"gfx", "<folder>"}, {"gfx/b.png", "B"}, {"plain.txt", "P"}};
    struct Case {
        const char* Name;
        std::function<void()> Arrange;  // more in the source or the destination
        byte Result;
        // What the destination must show afterwards (besides, after a failure, whatever of the
        // copy came first in the folder's order).
        std::function<bool()> Holds;
    };
    const std::vector<Case> cases = {
        {"names lose every .update, files replace files", [&] { WriteText(Install + "/plain.txt", "old"); }, 1,
         [&] { return Snapshot(Install) == copied; }},
        {"links in the source are skipped", [&] { fs::create_symlink(outside, source + "/ln.update"); }, 1,
         [&] { return Snapshot(Install) == copied; }},
        {"a destination folder that is a link is not entered",
         [&] { fs::create_directory_symlink(outside, Install + "/gfx"); }, 0,
         [&] { return fs::is_symlink(Install + "/gfx"); }},
        {"a name of nothing but .update parts", [&] { WriteText(source + "/...update", "up"); }, 0,
         [&] {
             // Neither the installation's parent nor the installation itself was written as a file.
             for (const auto& entry : fs::directory_iterator(Root.Path()))
                 if (entry.is_regular_file()) return false;
             return fs::is_directory(Install);
         }},
        {"a folder where a file goes", [&] { fs::create_directories(Install + "/plain.txt"); }, 0,
         [&] { return fs::is_directory(Install + "/plain.txt"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(source);
        fs::remove_all(Install);
        fs::create_directories(Install);
        WriteText(source + "/a.txt.update", "A");
        WriteText(source + "/gfx.update/b.png.update", "B");
        WriteText(source + "/plain.txt", "P");
        c.Arrange();
        EXPECT_EQ(CopyUpdateDir(source + "/", Install), c.Result);
        EXPECT_TRUE(c.Holds());
        EXPECT_TRUE(fs::is_empty(outside));
        for (const auto& entry : fs::recursive_directory_iterator(Install)) {
            const std::string name = entry.path().string().substr(Install.size() + 1);
            EXPECT_TRUE(copied.count(name) || entry.is_symlink() || entry.is_directory()) << name;
        }
    }
    EXPECT_EQ(CopyUpdateDir(Root / "none", Install), 0);
    EXPECT_EQ(CopyUpdateDir(source + "/plain.txt", Install), 0);
}

TEST_F(DownloadManager, WithTheSuffixStrippedTheCacheIsCopiedOverTheInstallation) {
    auto lines = Publish({{"quellar.update", "game"}, {"gfx/t.png.update", "picture"}});
    StripUpdateSuffix = 1;
    auto manager = New<mTDownloadManager>();
    manager->Home = "http::" + Server->Address();
    manager->Path = ServerPath().substr(1);
    manager->Cache = Temp + "/brinmoor/cache";
    manager->PublicKey = Key.Public;
    ASSERT_TRUE(manager->DownloadFilelist());
    ASSERT_TRUE(manager->VerifyFilelist());
    manager->CreateDataBase();
    manager->ClearCache();
    manager->CreateIncomingDirs();
    EXPECT_EQ(manager->Downloading(), 0);
    manager->InstallUpdates();
    StripUpdateSuffix = 0;
    EXPECT_EQ(ReadText(Install + "/quellar"), "game");
    EXPECT_EQ(ReadText(Install + "/gfx/t.png"), "picture");
    EXPECT_NE(fs::status(Install + "/quellar").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_FALSE(fs::exists(Install + "/quellar.update"));
}

TEST_F(DownloadManager, BuiltInServerThenLauncherIniHomeAndPathOnly) {
    auto manager = New<TDownloadManager>();
    fs::remove(Install + "/launcher.ini");
    manager->LocalINI();
    EXPECT_EQ(manager->Home, std::string("http::") + QUELLAR_UPDATE_HOST);
    EXPECT_EQ(manager->Path, "sub/updates/quellar/linux");
    EXPECT_EQ(manager->Cache, Temp + "/brinmoor/quellar");

    WriteText(Install + "/launcher.ini",
              "Home = http://mirror.example:8080/\r\npath=/mirror/linux/\r\ncache = elsewhere\r\n");
    manager->LocalINI();
    EXPECT_EQ(manager->Home, "http::mirror.example:8080");
    EXPECT_EQ(manager->Path, "mirror/linux");
    EXPECT_EQ(manager->Cache, Temp + "/brinmoor/quellar");

    // A home that is no web address is ignored (it must never name a local file).
    WriteText(Install + "/launcher.ini", "home = /etc\r\n");
    manager->LocalINI();
    EXPECT_EQ(manager->Home, std::string("http::") + QUELLAR_UPDATE_HOST);
}

TEST_F(DownloadManager, AddressForms) {
    EXPECT_EQ(StreamAddress("http://host"), "http::host");
    EXPECT_EQ(StreamAddress("http::host:81//"), "http::host:81");
    EXPECT_EQ(StreamAddress("https://host"), "");
    EXPECT_EQ(StreamAddress("http://"), "");
    EXPECT_EQ(StreamAddress("http://a b"), "");
    EXPECT_EQ(StreamAddress("incbin::bg.png"), "");
}

TEST_F(DownloadManager, ExecuteMainStartsTheNamePartFromTheFileFolder) {
    fs::create_directories(Install + "/bin");
    Manager->ExecuteMain("quellar");
    Manager->ExecuteMain("bin/tool");
    auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].Path, platform::FixPath(Install + "/quellar"));
    EXPECT_EQ(starts[1].Path, platform::FixPath(Install + "/bin/tool"));
    EXPECT_EQ(platform::FixPath(platform::CurrentFolder()), platform::FixPath(Install + "/bin"));
}

TEST_F(DownloadManager, ACompressedListIsUnpacked) {
    Bank text = {'a', '.', 't', 'x', 't', ',', '9', '7', ',', '1', ',', '9', '\r', '\n'};
    BankPtr packed = CompressBank(text, 9);
    Server->Serve("/list/launcher.dat", std::string(packed->begin(), packed->end()));
    Manager->Home = "http::" + Server->Address();
    Manager->Path = "list";
    Manager->FilelistCompressionEnabled = 1;
    ASSERT_EQ(Manager->DownloadFilelist(), 1);
    EXPECT_EQ(Manager->Filelist, (TextList{"a.txt,97,1,9"}));
    // A plain list where a packed one is expected gives no list.
    Server->Serve("/list/launcher.dat", "a.txt,97,1,9\n");
    EXPECT_EQ(Manager->DownloadFilelist(), 0);
}

// A replaced file keeps its permission bits but never a set-user-ID, set-group-ID or sticky bit;
// one written by root is writable by nobody else. New files: programs 0755, others 0644.
TEST(InstalledFileModes, NoSetIdOrStickyBitsAndRootsFilesWritableOnlyByRoot) {
    struct Case {
        std::optional<unsigned> Replaced;
        bool Program, Root;
        unsigned Mode;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {04755, true,  true,  0755}, {04755, true,  false, 0755},
        {02777, false, true,  0755}, {02777, false, false, 0777},
        {01666, false, true,  0644}, {06775, true,  false, 0775},
        {0750,  true,  true,  0750}, {0600,  false, true,  0600},
        {0664,  false, false, 0664}, {0,     false, true,  0},
        {{},    true,  true,  0755}, {{},    false, false, 0644},
        {{},    false, true,  0644}, {{},    true,  false, 0755},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << (c.Replaced ? *c.Replaced : 01000000) << " program " << c.Program
                                        << " root " << c.Root);
        EXPECT_EQ(InstalledFileModeFor(c.Replaced, c.Program, c.Root), c.Mode);
    }
}

// The user's memory of the serials verified: one line per installation, its key the SHA-256 of
// the installation's path; lines of another form are passed over, and a key that repeats keeps
// its highest serial.
TEST(KnownSerials, WellFormedLinesAreReadAndWrittenBack) {
    const std::string a = InstallationKey("/opt/quellar"), b = InstallationKey("/opt/quellar/");
    EXPECT_EQ(a, b);  // the same folder
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, InstallationKey("/opt/quellar2"));
    const std::string c = InstallationKey("/home/player/games/quellar");
    const std::string text = a + " 300\n" + c + " 7\n";
    const auto read = [](const std::string& t) {
        return ReadKnownSerials(reinterpret_cast<const std::uint8_t*>(t.data()), t.size());
    };
    const std::map<std::string, std::uint64_t> both = {{a, 300}, {c, 7}};
    EXPECT_EQ(read(text), both);
    EXPECT_EQ(KnownSerialsText(both), c < a ? c + " 7\n" + a + " 300\n" : text);
    std::string upper = a;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    for (const std::string& bad :
         {a + " 0300\n", a + " -3\n", a + "  3\n", a + " 3 \n", a + " 3\r\n", a.substr(1) + " 3\n", upper + " 3\n",
          a + " 99999999999999999999\n", a + "\t3\n", std::string("\n"), a + " \n"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(read(bad + c + " 7\n"), (std::map<std::string, std::uint64_t>{{c, 7}}));
    }
    EXPECT_EQ(read(a + " 5\n" + a + " 300\n" + a + " 9\n"), (std::map<std::string, std::uint64_t>{{a, 300}}));
    // A last line without its end was cut short.
    EXPECT_EQ(read(c + " 7\n" + a + " 300"), (std::map<std::string, std::uint64_t>{{c, 7}}));
    EXPECT_TRUE(read("").empty());
}

// The memory of one user's check runs, in their data folder: a serial is remembered only over a
// lower one, every other installation's line stays, and the file is replaced under its lock file.
// A run waits for that lock a bounded time and then writes nothing; with nothing to write it
// takes no lock at all. (A test run as root stands for root's own memory: the data folder is
// root's and closed to others.)
TEST(KnownSerials, TheHighestIsRememberedUnderTheLockOrNothingIsWritten) {
    testsupport::TempDir dir;
    const std::string data = dir / "Brinmoor/Quellar", a = "/opt/quellar", b = "/home/player/quellar";
    fs::create_directories(data);
    const std::string file = data + "/" + kKnownSerialsFileName;
    const auto line = [](const std::string& installation, int serial) {
        return InstallationKey(installation) + " " + std::to_string(serial) + "\n";
    };
    const auto both = [&](int serialA, int serialB) {
        return InstallationKey(a) < InstallationKey(b) ? line(a, serialA) + line(b, serialB)
                                                       : line(b, serialB) + line(a, serialA);
    };
    EXPECT_TRUE(RememberSerial(data, a, 300));
    EXPECT_TRUE(RememberSerial(data, b, 7));
    EXPECT_EQ(ReadText(file), both(300, 7));
    EXPECT_TRUE(RememberSerial(data, a, 200)) << "a higher one is remembered: nothing to do";
    EXPECT_EQ(ReadText(file), both(300, 7));
    EXPECT_EQ(RememberedSerial(data, a), 300u);
    EXPECT_EQ(RememberedSerial(data, "/elsewhere"), std::nullopt);
    EXPECT_EQ(fs::status(data + "/" + kKnownSerialsLockName).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    {
        // Another check run of this user is at work.
        const platform::LockFile other = platform::Folder::Open(data).TakeLockFile(kKnownSerialsLockName);
        ASSERT_TRUE(other.Taken());
        EXPECT_FALSE(RememberSerial(data, a, 400, 100));
        EXPECT_FALSE(RememberSerial(data, "/new", 1, 100));
        EXPECT_TRUE(RememberSerial(data, a, 300, 100)) << "remembered already: no lock waited for";
        EXPECT_EQ(ReadText(file), both(300, 7));
        EXPECT_EQ(RememberedSerial(data, a), 300u) << "what was read still holds";
    }
    EXPECT_TRUE(RememberSerial(data, a, 400, 100));
    EXPECT_EQ(ReadText(file), both(400, 7));

    // A run waiting for the lock reads the file again once it has it: what the run before it wrote
    // meanwhile (a higher serial, another installation's line) stays.
    {
        platform::LockFile other = platform::Folder::Open(data).TakeLockFile(kKnownSerialsLockName);
        ASSERT_TRUE(other.Taken());
        std::atomic<bool> remembered{false};
        std::thread waiting([&] { remembered = RememberSerial(data, a, 450, 60000); });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // it has read 400 and waits
        WriteText(file, both(500, 8));
        other = platform::LockFile();
        waiting.join();
        EXPECT_TRUE(remembered);
    }
    EXPECT_EQ(ReadText(file), both(500, 8));
}

// launcher.serials is read and written only as a regular file: a FIFO there counts as none and
// holds nothing up, and a link is neither read through nor written through (it is replaced).
TEST(KnownSerials, OnlyARegularFileIsReadOrWritten) {
    testsupport::TempDir dir;
    const std::string data = dir / "data", file = data + "/" + kKnownSerialsFileName;
    fs::create_directories(data);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const auto read = testsupport::ReadWithoutAWriter<std::optional<std::uint64_t>>(
        file, [&] { return RememberedSerial(data, "/opt/quellar"); });
    ASSERT_TRUE(read) << "the read waited for a writer";
    EXPECT_EQ(*read, std::nullopt);
    EXPECT_TRUE(RememberSerial(data, "/opt/quellar", 5));
    EXPECT_EQ(ReadText(file), InstallationKey("/opt/quellar") + " 5\n");

    const std::string elsewhere = dir / "elsewhere";
    WriteText(elsewhere, InstallationKey("/opt/quellar") + " 999\n");
    fs::remove(file);
    fs::create_symlink(elsewhere, file);
    EXPECT_EQ(RememberedSerial(data, "/opt/quellar"), std::nullopt);
    EXPECT_TRUE(RememberSerial(data, "/opt/quellar", 6));
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(ReadText(file), InstallationKey("/opt/quellar") + " 6\n");
    EXPECT_EQ(ReadText(elsewhere), InstallationKey("/opt/quellar") + " 999\n");
}

// Root's check run may carry a user's XDG_DATA_HOME (su without "-", sudo -E). It keeps no memory
// and reads none but in a folder of root's own that nobody else can write, reached without passing
// a link: not through a link the user planted at Brinmoor/Quellar into a folder only root may use
// (where a file naming a high serial would refuse every update), not in the user's own folder,
// and it never makes a missing data folder.
TEST(KnownSerials, RootKeepsNoMemoryInAFolderNotItsOwn) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    testsupport::TempDir dir;
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    const std::string home = dir / "home", secret = dir / "secret", installation = "/opt/quellar";
    const std::string key = InstallationKey(installation);
    fs::create_directories(home + "/share/Brinmoor");
    fs::create_directories(secret);
    WriteText(secret + "/" + kKnownSerialsFileName, key + " 999\n");
    GiveTo(home, NobodyUid(), NobodyGid());
    const auto secretBefore = Snapshot(secret);

    EXPECT_FALSE(RememberSerial(home + "/share/Brinmoor/Quellar", installation, 300));
    EXPECT_FALSE(fs::exists(home + "/share/Brinmoor/Quellar")) << "root made the user's data folder";

    fs::create_directory_symlink(secret, home + "/share/Brinmoor/Quellar");
    EXPECT_EQ(RememberedSerial(home + "/share/Brinmoor/Quellar", installation), std::nullopt);
    EXPECT_FALSE(RememberSerial(home + "/share/Brinmoor/Quellar", installation, 300));
    EXPECT_EQ(Snapshot(secret), secretBefore);

    fs::remove(home + "/share/Brinmoor/Quellar");
    fs::create_directories(home + "/share/Brinmoor/Quellar");
    WriteText(home + "/share/Brinmoor/Quellar/" + kKnownSerialsFileName, key + " 999\n");
    GiveTo(home, NobodyUid(), NobodyGid());
    const auto usersBefore = Snapshot(home);
    EXPECT_EQ(RememberedSerial(home + "/share/Brinmoor/Quellar", installation), std::nullopt);
    EXPECT_FALSE(RememberSerial(home + "/share/Brinmoor/Quellar", installation, 300));
    EXPECT_EQ(Snapshot(home), usersBefore);

    // Root's own folder serves, but not by a path through a link.
    EXPECT_EQ(RememberedSerial(secret, installation), 999u);
    fs::create_directory_symlink(secret, dir / "linked");
    EXPECT_EQ(RememberedSerial(dir / "linked", installation), std::nullopt);
}

// ---- Progress screens ------------------------------------------------------------------------

class ProgressScreens : public DownloadManager {
protected:
    void SetUp() override {
        DownloadManager::SetUp();
        // The screens without pictures and in the default font, so the pixels below are exact.
        LoadLauncherArt();
        LauncherImages = {};
        LauncherFont = LauncherBigFont = nullptr;
        ASSERT_TRUE(platform::OpenGraphics(480, 192, 0, 60));
    }
    static platform::Pixmap Screen() { return platform::GrabPixmap(0, 0, 480, 192); }
    static std::uint32_t Rgb(std::uint32_t p) { return p & 0xffffff; }
};

TEST_F(ProgressScreens, InstallScreenShowsTheBarInTheMiddleWithoutBackground) {
    auto manager = New<TDownloadManager>();
    manager->TotalBytes = 1000;
    manager->ByteCounter = 250;
    int flips = platform::headless::FlipCount();
    manager->Render();
    EXPECT_EQ(platform::headless::FlipCount(), flips + 1);
    // Bar box at (136, 85), 208 x 23: a quarter filled in 0,128,255, the rest in 0,64,127.
    platform::Pixmap screen = Screen();
    EXPECT_EQ(Rgb(screen.Read(140, 95)), 0x0080ffu);
    EXPECT_EQ(Rgb(screen.Read(136 + 50, 95)), 0x0080ffu);
    EXPECT_EQ(Rgb(screen.Read(136 + 54, 95)), 0x00407fu);
    EXPECT_EQ(Rgb(screen.Read(136 + 207, 107)), 0x00407fu);
    // Around the bar the glow box (its stand-in without pictures): lit, but not the bar's colours.
    for (std::uint32_t p : {screen.Read(136 + 209, 95), screen.Read(136 - 20, 95)}) {
        EXPECT_NE(Rgb(p), 0u);
        EXPECT_NE(Rgb(p), 0x0080ffu);
        EXPECT_NE(Rgb(p), 0x00407fu);
    }
    EXPECT_EQ(Rgb(screen.Read(136 - 30, 95)), 0u);
    // "REMAINING BYTES : 750" above the bar in 0,64,128.
    bool text = false;
    for (int y = 61; y < 85; ++y)
        for (int x = 136; x < 136 + platform::TextWidth("REMAINING BYTES : 750"); ++x)
            text |= Rgb(screen.Read(x, y)) == 0x004080u;
    EXPECT_TRUE(text);
}

// A pass of several gigabytes counts on past 2^31 bytes, and the screen shows it as it is.
TEST_F(ProgressScreens, CountsBeyondTwoGigabytesAreKeptAndShown) {
    class Counting : public TDownloadManager {
    public:
        using mTDownloadManager::Progress;
    };
    auto manager = New<Counting>();
    manager->TotalBytes = 5000000000;
    for (int i = 0; i < 3; ++i) manager->Progress(std::size_t(1250000000));
    EXPECT_EQ(manager->ByteCounter, 3750000000);
    EXPECT_EQ(manager->RemainingBytes(), 1250000000);
    manager->Render();
    // Three quarters of the bar (208 wide at 136, 85) are filled.
    platform::Pixmap screen = Screen();
    EXPECT_EQ(Rgb(screen.Read(136 + 150, 95)), 0x0080ffu);
    EXPECT_EQ(Rgb(screen.Read(136 + 160, 95)), 0x00407fu);

    // More than listed came (a file that was too long): nothing is left, the bar is full.
    manager->Progress(std::size_t(1250000010));
    EXPECT_EQ(manager->RemainingBytes(), 0);
    manager->Render();
    EXPECT_EQ(Rgb(Screen().Read(136 + 206, 95)), 0x0080ffu);
}

TEST_F(ProgressScreens, TheTitleBlinksEveryHalfSecond) {
    platform::headless::SetTime(0);
    auto manager = New<TDownloadManager>();
    auto titleShown = [] {
        platform::Pixmap screen = Screen();
        for (int y = 16; y < 40; ++y)
            for (int x = 0; x < 480; ++x)
                if (Rgb(screen.Read(x, y)) == 0x004080u) return true;
        return false;
    };
    manager->Render();
    EXPECT_FALSE(titleShown());
    platform::headless::SetTime(500);
    manager->Render();  // flips now: shown from the next frame
    EXPECT_FALSE(titleShown());
    manager->Render();
    EXPECT_TRUE(titleShown());
    platform::headless::SetTime(1000);
    manager->Render();
    manager->Render();
    EXPECT_FALSE(titleShown());
}

TEST_F(ProgressScreens, PlainScreenAndDrawingSwitchedOff) {
    Manager->TotalBytes = 100;
    Manager->ByteCounter = 100;
    Manager->Render();
    platform::Pixmap screen = Screen();
    EXPECT_EQ(Rgb(screen.Read(170 + 299, 10)), 0x0080ffu);
    EXPECT_EQ(Rgb(screen.Read(169, 10)), 0u);

    LauncherDrawingEnabled = false;
    int flips = platform::headless::FlipCount();
    Manager->Render();
    New<TDownloadManager>()->Render();
    EXPECT_EQ(platform::headless::FlipCount(), flips);
    LauncherDrawingEnabled = true;
}

}  // namespace

namespace {

TEST(LauncherBuiltInFiles, ThePicturesAndTheFontAreCompiledIn) {
    platform::RegisterBuiltinFiles();
    const std::string png = "\x89PNG";
    for (const char* name :
         {"bg.png", "../../_quellar/gfx/gui/glowboxleftpart.png", "../../_quellar/gfx/gui/glowboxcenterpart.png",
          "../../_quellar/gfx/gui/glowboxrightpart.png"}) {
        auto bytes = platform::FindBuiltinFile(name);
        ASSERT_TRUE(bytes) << name;
        ASSERT_GT(bytes->size(), 8u) << name;
        EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), png) << name;
    }
    auto font = platform::FindBuiltinFile("../../shared/fonts/vera.ttf");
    ASSERT_TRUE(font);
    ASSERT_GT(font->size(), 1000u);
    EXPECT_EQ(platform::PeekInt(Bank(font->begin(), font->begin() + 4), 0), 0x100);  // TrueType: 0x00010000
}

}  // namespace

namespace {

TEST(PrivateFolder, OnlyRealFoldersOfOursClosedToOthersTheLastOfMode0700) {
    testsupport::TempDir dir;
    const std::string base = dir.Path().string();
    const platform::Folder root = platform::Folder::Open(base);
    ASSERT_TRUE(root);
    auto mode = [&](const std::string& folder) {
        return fs::status(base + "/" + folder).permissions() & fs::perms::all;
    };

    // Made where missing, each with mode 0700, and worked in through its handle.
    const platform::Folder made = platform::OpenPrivateFolder(root, "a/b/c");
    ASSERT_TRUE(made);
    for (const char* folder : {"a", "a/b", "a/b/c"}) EXPECT_EQ(mode(folder), fs::perms::owner_all) << folder;
    ASSERT_TRUE(made.WriteFile("x.txt", "x", 1, 0600));
    EXPECT_EQ(launchertest::ReadText(base + "/a/b/c/x.txt"), "x");
    EXPECT_TRUE(platform::OpenPrivateFolder(root, "a/b/c")) << "one that passes is taken as it is";

    // A folder on the way may be of any mode that lets nobody else write; the last must be 0700.
    fs::create_directories(base + "/shown");
    fs::permissions(base + "/shown", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    EXPECT_TRUE(platform::OpenPrivateFolder(root, "shown/inner"));
    EXPECT_FALSE(platform::OpenPrivateFolder(root, "shown"));

    // What fails is never changed: not its mode, not its content.
    fs::create_directories(base + "/open/inner");
    launchertest::WriteText(base + "/open/inner/theirs.txt", "theirs");
    fs::permissions(base + "/open", fs::perms::all);
    EXPECT_FALSE(platform::OpenPrivateFolder(root, "open/inner"));
    EXPECT_FALSE(platform::OpenPrivateFolder(root, "open/new"));
    EXPECT_EQ(mode("open"), fs::perms::all);
    EXPECT_FALSE(fs::exists(base + "/open/new"));
    EXPECT_EQ(launchertest::ReadText(base + "/open/inner/theirs.txt"), "theirs");

    testsupport::TempDir elsewhere;
    fs::create_directory_symlink(elsewhere.Path(), base + "/link");
    EXPECT_FALSE(platform::OpenPrivateFolder(root, "link"));
    EXPECT_FALSE(platform::OpenPrivateFolder(root, "link/c"));
    EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
    launchertest::WriteText(base + "/file", "x");
    EXPECT_FALSE(platform::OpenPrivateFolder(root, "file"));
    EXPECT_FALSE(platform::OpenPrivateFolder(root, "x/../../escape"));
    EXPECT_FALSE(platform::OpenPrivateFolder(root, elsewhere.Path().string() + "/d"));
    EXPECT_FALSE(platform::OpenPrivateFolder(root, ""));
    EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "escape"));
    EXPECT_FALSE(fs::exists(base + "/x"));

    // A folder of another user's, on the way or as the last one.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give folders to another user";
    fs::create_directories(base + "/theirs/inner");
    ASSERT_EQ(::chown((base + "/theirs").c_str(), launchertest::NobodyUid(), launchertest::NobodyGid()), 0);
    fs::permissions(base + "/theirs", fs::perms::owner_all);
    EXPECT_FALSE(platform::OpenPrivateFolder(root, "theirs"));
    EXPECT_FALSE(platform::OpenPrivateFolder(root, "theirs/inner"));
    EXPECT_FALSE(platform::OpenPrivateFolder(root, "theirs/new"));
    EXPECT_FALSE(fs::exists(base + "/theirs/new"));
}

}  // namespace

namespace {

TEST(LauncherArt, PicturesAndFontsLoadFromTheBuiltInFiles) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::headless::Reset();
    platform::RegisterBuiltinFiles();
    LoadLauncherArt();
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(LauncherImages[i]) << i;
    ASSERT_TRUE(LauncherFont);
    ASSERT_TRUE(LauncherBigFont);
    EXPECT_GT(LauncherBigFont->Height(), LauncherFont->Height());
    // The glow box's centre part is stretched 12 times to span the bar: 16 pixels wide makes 192.
    EXPECT_EQ(platform::ImageWidth(LauncherImages[1]) * 12 + 8 + 24, 224);
}

TEST(LauncherArt, WithTheBackgroundTheBarSitsNearTheBottom) {
    platform::SelectBackend(platform::Backend::Headless);
    platform::headless::Reset();
    platform::RegisterBuiltinFiles();
    LoadLauncherArt();
    ASSERT_TRUE(LauncherImages[3]);
    int w = platform::ImageWidth(LauncherImages[3]), h = platform::ImageHeight(LauncherImages[3]);
    ASSERT_TRUE(platform::OpenGraphics(w, h, 0, 60));
    LauncherDrawingEnabled = true;
    auto manager = New<TDownloadManager>();
    manager->TotalBytes = 100;
    manager->ByteCounter = 100;
    manager->Render();
    // The full bar at (w / 2 - 104, h - 54), 208 x 23, in 0,128,255.
    platform::Pixmap screen = platform::GrabPixmap(0, 0, w, h);
    EXPECT_EQ(screen.Read(w / 2 - 104 + 2, h - 54 + 11) & 0xffffff, 0x0080ffu);
    EXPECT_EQ(screen.Read(w / 2 + 104 - 2, h - 54 + 11) & 0xffffff, 0x0080ffu);
    platform::CloseGraphics();
}

}  // namespace
