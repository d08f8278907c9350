#include "platform/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

std::string Read(const std::string& path) {
    auto bytes = ReadWholeFile(path, 1 << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

bool Write(const std::string& path, const std::string& text) { return WriteFileAtomic(path, text.data(), text.size()); }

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
                 {"a/../b", "a/../b"}, {"", ""}, {".", "."}, {"C:\\dir\\", "C:/dir"}};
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
