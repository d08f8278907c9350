#include "platform/files.h"
#include "platform/stream.h"
#include "tests/support/fifo_read.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

using namespace platform;

namespace {

std::string Read(const std::string& path) {
    auto bytes = ReadWholeFile(path, 1 << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

bool Write(const std::string& path, const std::string& text) { return WriteFileAtomic(path, text.data(), text.size()); }

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const FolderEntry& e : ListFolder(folder)) names.push_back(e.Name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Files, AtomicWriteReplacesWholeKeepsTheModeAndLeavesNoTemporary) {
    testsupport::TempDir dir;
    std::string path = dir / "scores";
    ASSERT_TRUE(Write(path, "old contents"));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(Write(path, "new"));
    EXPECT_EQ(Read(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(dir.Path().string()), std::vector<std::string>{"scores"});
    EXPECT_EQ(FileSize(path), 3);
    EXPECT_TRUE(FileTime(path));
}

// A save over a file takes that file's own permission bits, never a set-user-ID, set-group-ID or
// sticky bit; a link in its place is replaced by a file of the default mode, and what it points to
// (here a set-user-ID program) keeps its bytes and its bits.
TEST(Files, AtomicWriteTakesTheReplacedFilesOwnBitsWithoutSetIdOrSticky) {
    testsupport::TempDir dir;
    const mode_t umask = ::umask(022);
    struct Case {
        unsigned Replaced, Written;
    } cases[] = {{04755, 0755}, {02777, 0777}, {01666, 0666}, {06750, 0750}, {0640, 0640}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.Replaced);
        const std::string path = dir / "settings";
        ASSERT_TRUE(Write(path, "old"));
        ASSERT_EQ(::chmod(path.c_str(), c.Replaced), 0);
        EXPECT_TRUE(Write(path, "new"));
        EXPECT_EQ(ModeOf(path), c.Written);
        EXPECT_EQ(Read(path), "new");
    }
    const Folder folder = Folder::Open(dir.Path());
    const std::function<bool(const std::string&)> saves[] = {
        [&](const std::string& name) { return Write(dir / name, "mine"); },
        [&](const std::string& name) { return WriteFileAtomic(folder, name, "mine", 4); },
    };
    for (const auto& save : saves) {
        ASSERT_TRUE(Write(dir / "program", "code"));
        ASSERT_EQ(::chmod((dir / "program").c_str(), 04755), 0);
        ::unlink((dir / "serials").c_str());
        ASSERT_EQ(::symlink((dir / "program").c_str(), (dir / "serials").c_str()), 0);
        EXPECT_TRUE(save("serials"));
        EXPECT_EQ(GetFileKind(dir / "serials", true), FileKind::File);
        EXPECT_EQ(ModeOf(dir / "serials"), 0644u);
        EXPECT_EQ(Read(dir / "serials"), "mine");
        EXPECT_EQ(Read(dir / "program"), "code");
        EXPECT_EQ(ModeOf(dir / "program"), 04755u);
    }
    ::umask(umask);
    // Through a handle, a link on the way is never passed.
    ASSERT_TRUE(MakeFolders(dir / "elsewhere"));
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "linked").c_str()), 0);
    EXPECT_FALSE(WriteFileAtomic(folder, "linked/serials", "x", 1));
    EXPECT_TRUE(ListFolder(dir / "elsewhere").empty());
}

TEST(Files, AnUncommittedOrFailedWriteLeavesTheTargetUntouched) {
    testsupport::TempDir dir;
    std::string path = dir / "video.ini";
    ASSERT_TRUE(Write(path, "kept"));
    {
        AtomicWriter writer(path);
        ASSERT_TRUE(writer.Ok());
        writer.Write("half", 4);
    }
    EXPECT_EQ(Read(path), "kept");
    EXPECT_EQ(Names(dir.Path().string()), std::vector<std::string>{"video.ini"});
    EXPECT_FALSE(Write(dir / "missing/video.ini", "x"));
    // A folder in the way of the rename: the write fails, the folder stays.
    ASSERT_TRUE(MakeFolder(dir / "taken"));
    ASSERT_TRUE(Write(dir / "taken/inside", "x"));
    EXPECT_FALSE(Write(dir / "taken", "x"));
    EXPECT_EQ(GetFileKind(dir / "taken"), FileKind::Folder);
}

TEST(Files, KindsSizesAndReadingMissingFiles) {
    testsupport::TempDir dir;
    ASSERT_TRUE(Write(dir / "f", "12345"));
    ASSERT_EQ(::symlink((dir / "f").c_str(), (dir / "link").c_str()), 0);
    EXPECT_EQ(GetFileKind(dir / "f"), FileKind::File);
    EXPECT_EQ(GetFileKind(dir.Path().string()), FileKind::Folder);
    EXPECT_EQ(GetFileKind(dir / "none"), FileKind::None);
    EXPECT_EQ(GetFileKind(dir / "link"), FileKind::File);
    EXPECT_EQ(GetFileKind(dir / "link", true), FileKind::Other);
    EXPECT_EQ(FileSize(dir / "f"), 5);
    EXPECT_EQ(FileSize(dir / "none"), -1);
    EXPECT_EQ(FileSize(dir.Path().string()), -1);
    EXPECT_FALSE(ReadWholeFile(dir / "none", 100));
    EXPECT_FALSE(ReadWholeFile(dir.Path().string(), 100));
    // The bound: a file of exactly that size is read, one byte more is refused.
    EXPECT_TRUE(ReadWholeFile(dir / "f", 5));
    EXPECT_FALSE(ReadWholeFile(dir / "f", 4));
    EXPECT_FALSE(FileTime(dir / "none"));
}

TEST(Files, MakeFoldersCopyTreeAndDeleteTreeNeverFollowLinks) {
    testsupport::TempDir dir;
    // Something outside the tree that a link points at: it must survive the copy and the delete.
    ASSERT_TRUE(MakeFolders(dir / "outside/deep"));
    ASSERT_TRUE(Write(dir / "outside/deep/precious", "keep me"));
    ASSERT_TRUE(MakeFolders(dir / "tree/a/b/c"));
    EXPECT_TRUE(MakeFolders(dir / "tree/a/b/c")) << "an existing folder is fine";
    ASSERT_TRUE(Write(dir / "tree/top.txt", "top"));
    ASSERT_TRUE(Write(dir / "tree/a/b/c/leaf.txt", "leaf"));
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "tree/a/to-outside").c_str()), 0);

    ASSERT_TRUE(CopyTree(dir / "tree", dir / "copy"));
    EXPECT_EQ(Read(dir / "copy/top.txt"), "top");
    EXPECT_EQ(Read(dir / "copy/a/b/c/leaf.txt"), "leaf");
    EXPECT_EQ(GetFileKind(dir / "copy/a/to-outside", true), FileKind::None);
    EXPECT_FALSE(CopyTree(dir / "tree/top.txt", dir / "copy2")) << "the source must be a folder";
    EXPECT_FALSE(CopyTree(dir / "tree", dir / "tree/a/inside")) << "never into its own tree";
    EXPECT_EQ(GetFileKind(dir / "tree/a/inside"), FileKind::None);

    ASSERT_TRUE(CopyFile(dir / "tree/top.txt", dir / "copy/top.txt.2"));
    EXPECT_EQ(Read(dir / "copy/top.txt.2"), "top");
    EXPECT_FALSE(CopyFile(dir / "none", dir / "copy/none"));
    EXPECT_EQ(GetFileKind(dir / "copy/none"), FileKind::None);

    EXPECT_TRUE(DeleteTree(dir / "tree"));
    EXPECT_EQ(GetFileKind(dir / "tree"), FileKind::None);
    EXPECT_EQ(Read(dir / "outside/deep/precious"), "keep me");
    EXPECT_TRUE(DeleteTree(dir / "tree")) << "deleting what is gone is no failure";

    // A link given as the tree itself is removed, not entered.
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "alias").c_str()), 0);
    EXPECT_TRUE(DeleteTree(dir / "alias"));
    EXPECT_EQ(Read(dir / "outside/deep/precious"), "keep me");
}

TEST(Files, ListFolderReportsLinksAsOther) {
    testsupport::TempDir dir;
    ASSERT_TRUE(MakeFolder(dir / "sub"));
    ASSERT_TRUE(Write(dir / "file", ""));
    ASSERT_EQ(::symlink((dir / "sub").c_str(), (dir / "link").c_str()), 0);
    auto entries = ListFolder(dir.Path().string());
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.Name < b.Name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, "file");
    EXPECT_EQ(entries[0].Kind, FileKind::File);
    EXPECT_EQ(entries[1].Name, "link");
    EXPECT_EQ(entries[1].Kind, FileKind::Other);
    EXPECT_EQ(entries[2].Kind, FileKind::Folder);
    EXPECT_TRUE(ListFolder(dir / "none").empty());
}

TEST(Files, PathFixingAndParts) {
    struct Case {
        const char* In;
        const char* Out;
    } cases[] = {{"a\\b\\c", "a/b/c"}, {"/a//b/", "/a/b"}, {"./a/./b", "a/b"}, {"/", "/"},
                 {"a/../b", "a/../b"}, {"", ""},           {".", "."},         {"C:\\dir\\", "C:/dir"}};
    for (const Case& c : cases) EXPECT_EQ(FixPath(c.In), c.Out) << c.In;
    EXPECT_EQ(ExtractFolder("gfx/ships/a.png"), "gfx/ships");
    EXPECT_EQ(ExtractFolder("a.png"), "");
    EXPECT_EQ(ExtractFolder("/a.png"), "/");
    EXPECT_EQ(StripFolder("gfx/ships/a.png"), "a.png");
    EXPECT_EQ(StripFolder("a.png"), "a.png");
}

TEST(Files, ProgramAndCurrentFolders) {
    std::string program = ProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program[0], '/');
    EXPECT_EQ(GetFileKind(program), FileKind::Folder);
    EXPECT_EQ(::access((program + "/test_platform_files_test").c_str(), X_OK), 0) << program;

    testsupport::TempDir dir;
    std::string before = CurrentFolder();
    ASSERT_TRUE(ChangeFolder(dir.Path().string()));
    char real[4096];
    std::string now = CurrentFolder();
    ASSERT_TRUE(::realpath(dir.Path().c_str(), real));
    EXPECT_EQ(now, real);
    EXPECT_FALSE(ChangeFolder(dir / "none"));
    EXPECT_EQ(CurrentFolder(), now);
    ASSERT_TRUE(ChangeFolder(before));
}

// ---- Folder handles ------------------------------------------------------------------------------

namespace {

std::vector<std::string> Sorted(std::vector<FolderEntry> entries) {
    std::vector<std::string> names;
    for (const FolderEntry& e : entries) names.push_back(e.Name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Work done through a folder's handle stays in the folder that was opened, whatever is renamed or
// swapped for a link at its path meanwhile.
TEST(Folders, AHandleStaysWithTheFolderItOpenedWhateverIsSwappedAtItsPath) {
    testsupport::TempDir dir;
    ASSERT_TRUE(MakeFolders(dir / "cache/sub"));
    ASSERT_TRUE(MakeFolders(dir / "outside"));
    ASSERT_TRUE(Write(dir / "outside/precious", "keep me"));
    ASSERT_TRUE(Write(dir / "cache/sub/old", "old"));
    const Folder cache = Folder::Open(dir / "cache");
    ASSERT_TRUE(cache);
    ASSERT_EQ(::rename((dir / "cache").c_str(), (dir / "moved").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "cache").c_str()), 0);

    EXPECT_TRUE(cache.WriteFile("new", "new", 3, 0600));
    EXPECT_EQ(Read(dir / "moved/new"), "new");
    EXPECT_EQ(*cache.ReadFile("sub/old", 100), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_TRUE(cache.Clear());
    EXPECT_TRUE(Sorted(ListFolder(dir / "moved")).empty());
    EXPECT_EQ(Sorted(ListFolder(dir / "outside")), std::vector<std::string>{"precious"});
    EXPECT_EQ(Read(dir / "outside/precious"), "keep me");
}

TEST(Folders, NamesBelowAHandleNeverPassThroughALink) {
    testsupport::TempDir dir;
    ASSERT_TRUE(MakeFolders(dir / "real/sub"));
    ASSERT_TRUE(MakeFolders(dir / "outside"));
    ASSERT_TRUE(Write(dir / "outside/file", "secret"));
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "real/link").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "outside/file").c_str(), (dir / "real/filelink").c_str()), 0);
    const Folder root = Folder::Open(dir.Path());
    ASSERT_TRUE(root);

    EXPECT_TRUE(root.OpenFolder("real/sub"));
    EXPECT_TRUE(root.OpenFolder(""));
    EXPECT_FALSE(root.OpenFolder("real/link"));
    EXPECT_FALSE(root.OpenFolder("real/../real")) << "no \"..\" part";
    EXPECT_FALSE(root.OpenFolder("/real"));
    EXPECT_FALSE(root.ReadFile("real/link/file", 100));
    EXPECT_FALSE(root.ReadFile("real/filelink", 100));
    EXPECT_EQ(root.OpenFileHandle("real/filelink"), -1);
    EXPECT_EQ(root.Status("real/link").Kind, FileKind::Other);
    EXPECT_EQ(root.Status("real/link/file").Kind, FileKind::Other);
    EXPECT_EQ(root.Status("real/none/file").Kind, FileKind::None);
    EXPECT_EQ(root.Status("real/sub").Kind, FileKind::Folder);
    EXPECT_FALSE(root.MakeFolders("real/link/new", 0755));
    EXPECT_FALSE(root.WriteFile("real/link/new", "x", 1, 0644));
    EXPECT_EQ(Sorted(ListFolder(dir / "outside")), std::vector<std::string>{"file"});

    // A file written where a link stands replaces the link, never what it points to; nor does a
    // rename over it follow it.
    EXPECT_TRUE(root.WriteFile("real/filelink", "mine", 4, 0644));
    EXPECT_EQ(GetFileKind(dir / "real/filelink", true), FileKind::File);
    EXPECT_EQ(Read(dir / "outside/file"), "secret");
    ASSERT_EQ(::symlink((dir / "outside/file").c_str(), (dir / "real/again").c_str()), 0);
    EXPECT_TRUE(root.Rename("real/filelink", "real/again"));
    EXPECT_EQ(Read(dir / "real/again"), "mine");
    EXPECT_EQ(Read(dir / "outside/file"), "secret");
    EXPECT_FALSE(root.WriteFile("real/sub", "x", 1, 0644)) << "never over a folder";

    // Removing a link removes the link; a tree is removed through handles without following any.
    EXPECT_TRUE(root.Remove("real/link"));
    EXPECT_EQ(GetFileKind(dir / "outside/file"), FileKind::File);
    ASSERT_EQ(::symlink((dir / "outside").c_str(), (dir / "real/sub/deep").c_str()), 0);
    EXPECT_FALSE(root.RemoveEmptyFolder("real")) << "it is not empty";
    EXPECT_TRUE(root.Remove("real"));
    EXPECT_EQ(GetFileKind(dir / "real", true), FileKind::None);
    EXPECT_EQ(Read(dir / "outside/file"), "secret");
    EXPECT_TRUE(root.Remove("real")) << "removing what is gone is no failure";
}

// Another user of a shared folder plants a link under the name again and again while files are
// written there: the creation refuses whatever it finds in place (it never opens through a link),
// so the file the link points to is never written, however the two fall in time.
TEST(Folders, AFileIsNeverWrittenThroughALinkPlantedWhileItIsMade) {
    testsupport::TempDir dir;
    ASSERT_TRUE(MakeFolders(dir / "shared"));
    ASSERT_TRUE(Write(dir / "victim", "keep me"));
    const Folder shared = Folder::Open(dir / "shared");
    ASSERT_TRUE(shared);
    const std::string name = dir / "shared/new", victim = dir / "victim";
    std::atomic<bool> done{false};
    std::atomic<int> planted{0};
    // What stands there is taken away and the link put in its place, as fast as it goes.
    std::thread planter([&] {
        while (!done) {
            ::unlink(name.c_str());
            if (::symlink(victim.c_str(), name.c_str()) == 0) ++planted;
        }
    });
    while (planted == 0) std::this_thread::yield();
    int written = 0;
    for (int i = 0; i < 3000; ++i) written += shared.WriteFile("new", "overwritten", 11, 0644);
    done = true;
    planter.join();
    EXPECT_EQ(Read(victim), "keep me");
    EXPECT_GT(planted.load(), 0);
    EXPECT_GT(written, 0);
}

TEST(Folders, NewFoldersAndFilesTakeExactlyTheModeGiven) {
    testsupport::TempDir dir;
    const Folder root = Folder::Open(dir.Path());
    const mode_t saved = ::umask(0077);
    const Folder made = root.MakeFolders("a/b", 0755);
    const bool written = made && made.WriteFile("f", "x", 1, 0644);
    ::umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(dir / "a"), 0755u);
    EXPECT_EQ(ModeOf(dir / "a/b"), 0755u);
    EXPECT_EQ(ModeOf(dir / "a/b/f"), 0644u);
    // A folder that exists keeps its mode.
    ASSERT_EQ(::chmod((dir / "a").c_str(), 0700), 0);
    EXPECT_TRUE(root.MakeFolders("a/c", 0755));
    EXPECT_EQ(ModeOf(dir / "a"), 0700u);
    EXPECT_EQ(ModeOf(dir / "a/c"), 0755u);
}

// Opening a FIFO for reading would wait for a writer that never comes: no reader opens one, by
// its path or below a folder's handle.
TEST(Folders, AFifoUnderAFileNameIsNeverOpened) {
    testsupport::TempDir dir;
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Folder root = Folder::Open(dir.Path());
    const std::vector<std::pair<const char*, std::function<bool()>>> reads = {
        {"ReadWholeFile", [&] { return !ReadWholeFile(pipe, 100); }},
        {"a file stream", [&] { return OpenStream(pipe, OpenMode::Read) == nullptr; }},
        {"CopyFile", [&] { return !CopyFile(pipe, dir / "copy"); }},
        {"Folder::ReadFile", [&] { return !root.ReadFile("pipe", 100); }},
        {"Folder::OpenFileHandle", [&] { return root.OpenFileHandle("pipe") == -1; }},
        {"Folder::TakeLockFile", [&] { return root.TakeLockFile("pipe").GetState() == LockFile::State::Unavailable; }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        const std::optional<bool> refused = testsupport::ReadWithoutAWriter(pipe, read);
        ASSERT_TRUE(refused) << "the read waited for a writer";
        EXPECT_TRUE(*refused);
    }
    EXPECT_EQ(root.Status("pipe").Kind, FileKind::Other);
}

// ---- Lock files -------------------------------------------------------------------------------

namespace {

// Runs the body in a child process as the user nobody; its exit code (-1 when it did not exit).
int AsNobody(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// One holder at a time, in this process or another: a second taker finds it busy (at once, or
// after its wait), and a waiting one gets it once the holder lets go. The file is made with mode
// 0600 whatever the umask; anything else under the name (a link, even one that dangles, a folder)
// is never opened, followed or replaced. A lock on the folder itself, which anyone who can read
// the folder can take, holds nothing up.
TEST(LockFiles, OneHolderAtATimeAndOnlyAFileOfTheTakersOwn) {
    testsupport::TempDir dir;
    const Folder folder = Folder::Open(dir.Path());
    const int folderLock = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(folderLock, LOCK_EX), 0);
    const mode_t umask = ::umask(0777);
    LockFile held = folder.TakeLockFile("run.lock");
    ::umask(umask);
    EXPECT_TRUE(held.Taken());
    EXPECT_EQ(ModeOf(dir / "run.lock"), 0600u);
    EXPECT_EQ(Folder::Open(dir.Path()).TakeLockFile("run.lock").GetState(), LockFile::State::Busy);
    EXPECT_EQ(folder.TakeLockFile("run.lock", 50).GetState(), LockFile::State::Busy);
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held = LockFile();
    });
    EXPECT_TRUE(folder.TakeLockFile("run.lock", 20000).Taken());
    letGo.join();
    ::close(folderLock);

    ASSERT_TRUE(Write(dir / "target", "keep me"));
    ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "link.lock").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "made").c_str(), (dir / "dangling.lock").c_str()), 0);
    ASSERT_TRUE(MakeFolder(dir / "folder.lock"));
    for (const char* name : {"link.lock", "dangling.lock", "folder.lock", "a/b.lock", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(folder.TakeLockFile(name).GetState(), LockFile::State::Unavailable);
    }
    EXPECT_EQ(Read(dir / "target"), "keep me");
    EXPECT_EQ(GetFileKind(dir / "made", true), FileKind::None);
    EXPECT_EQ(GetFileKind(dir / "link.lock", true), FileKind::Other);
}

// Another user can open no lock file of this user's, so can hold none; root's lock file in a
// folder of another user's goes to that user, whose own runs take it as well.
TEST(LockFiles, NoOtherUserCanOpenOne) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to play another user";
    testsupport::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const LockFile mine = Folder::Open(dir.Path()).TakeLockFile("run.lock");
    ASSERT_TRUE(mine.Taken());
    const std::string path = dir / "run.lock";
    EXPECT_EQ(AsNobody([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC) < 0 && errno == EACCES ? 0 : 1; }), 0);
    EXPECT_EQ(
        AsNobody([&] {
            return Folder::Open(dir.Path()).TakeLockFile("run.lock").GetState() == LockFile::State::Unavailable ? 0 : 1;
        }),
        0);

    ASSERT_TRUE(MakeFolder(dir / "theirs"));
    ASSERT_EQ(::chown((dir / "theirs").c_str(), 65534, 65534), 0);
    LockFile roots = Folder::Open(dir / "theirs").TakeLockFile("run.lock");
    ASSERT_TRUE(roots.Taken());
    struct stat st {};
    ASSERT_EQ(::stat((dir / "theirs/run.lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const auto theirRun = [&] {
        const LockFile lock = Folder::Open(dir / "theirs").TakeLockFile("run.lock");
        return lock.GetState() == LockFile::State::Busy ? 1 : lock.Taken() ? 0 : 2;
    };
    EXPECT_EQ(AsNobody(theirRun), 1) << "root holds it";
    roots = LockFile();
    EXPECT_EQ(AsNobody(theirRun), 0);
}

// No handle of a folder, a lock file or a file being written is passed on to a started program.
TEST(Files, EveryHandleIsClosedOnExec) {
    testsupport::TempDir dir;
    const auto openHandles = [] {
        std::set<int> fds;
        const int listing = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* d = ::fdopendir(listing);
        while (const dirent* e = d ? ::readdir(d) : nullptr)
            if (e->d_name[0] != '.' && std::atoi(e->d_name) != listing) fds.insert(std::atoi(e->d_name));
        if (d) ::closedir(d);
        return fds;
    };
    const std::set<int> before = openHandles();
    ASSERT_TRUE(MakeFolders(dir / "a/b"));
    ASSERT_TRUE(Write(dir / "a/file", "x"));
    const Folder root = Folder::Open(dir.Path());
    const Folder same = root.OpenFolder(""), below = root.OpenFolder("a/b"), made = root.MakeFolders("c/d", 0755);
    std::string name;
    const Folder temporary = root.MakeTemporaryFolder("t-", name);
    const Folder privateFolder = OpenPrivateFolder(root, "p/q");
    const LockFile lock = root.TakeLockFile("x.lock");
    const int file = root.OpenFileHandle("a/file");
    AtomicWriter byPath(dir / "a/saved"), byFolder(root, "a/saved2");
    const StreamPtr stream = OpenStream(dir / "a/file", OpenMode::Read);
    ASSERT_TRUE(root && same && below && made && temporary && privateFolder && lock.Taken() && file >= 0 &&
                byPath.Ok() && byFolder.Ok() && stream);
    std::size_t opened = 0;
    for (const int fd : openHandles()) {
        if (before.count(fd)) continue;
        ++opened;
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "handle " << fd;
    }
    // Four folders, the temporary and the private one, the lock, the file, two writers with their
    // folders and the stream.
    EXPECT_EQ(opened, 13u);
    ::close(file);
}

TEST(Folders, TheChecksForWorkInSharedPlaces) {
    testsupport::TempDir dir;
    const Folder root = Folder::Open(dir.Path());
    std::string first, second;
    const Folder a = root.MakeTemporaryFolder("work-", first), b = root.MakeTemporaryFolder("work-", second);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind("work-", 0), 0u);
    EXPECT_EQ(ModeOf(dir / first), 0700u);
    EXPECT_TRUE(a.IsPrivate());
    EXPECT_TRUE(a.List().empty());
    EXPECT_FALSE(root.MakeTemporaryFolder("a/b-", first)) << "directly inside only";

    struct Case {
        unsigned Mode;
        bool Private, OwnClosed, SafeRoot;
    } cases[] = {{0700, true, true, true},    {0755, false, true, true},   {0775, false, false, false},
                 {0777, false, false, false}, {01777, false, false, true}, {0500, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        ASSERT_EQ(::chmod((dir / second).c_str(), c.Mode), 0);
        EXPECT_EQ(b.IsPrivate(), c.Private);
        EXPECT_EQ(b.IsOwnClosed(), c.OwnClosed);
        EXPECT_EQ(b.IsSafeRoot(), c.SafeRoot);
    }
    ASSERT_EQ(::chmod((dir / second).c_str(), 0700), 0);
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    ASSERT_EQ(::chown((dir / second).c_str(), 65534, 65534), 0);
    EXPECT_FALSE(b.IsPrivate());
    EXPECT_FALSE(b.IsOwnClosed());
    EXPECT_FALSE(b.IsSafeRoot());
}
