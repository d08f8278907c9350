/*
 * Checks the file helpers against real temporary folders and the headless back-end. Each test
 * builds its own inputs: environment variables, small or sparse files, a symlink, a local HTTP
 * server. It then compares the helper's result with a value worked out from those inputs. The
 * tests that change process-wide state put it back before they return: environment variables
 * through ScopedEnv, the time zone through tzset, network limits, and recorded process starts.
 */
#include "framework/files/fileutils.h"
#include "framework/files/remotefile.h"
#include "framework/system/environment.h"
#include "framework/system/process.h"
#include "platform/backend.h"
#include "platform/bank.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/stream.h"
#include "tests/support/http_server.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <utime.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

// An unset variable reads as an empty string, so a comparison against a missing HOME still
// compiles and fails plainly.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Takes its argument by value and returns it sorted, so listings can be compared without relying
// on the order the folder walk produces.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(FileUtils, EnvironmentGlobalsAndTheDataFolder) {
    testsupport::TempDir dir;
    testsupport::ScopedEnv user("USER", "pilot");
    std::optional<testsupport::ScopedEnv> tmp(std::in_place, "TMPDIR", dir / "tmp");
    std::optional<testsupport::ScopedEnv> xdg(std::in_place, "XDG_DATA_HOME", dir / "xdg");
    // Reads the globals from the variables set just above, so it must run after every ScopedEnv it
    // depends on.
    InitEnvironmentGlobals();
    EXPECT_EQ(UserName, "pilot");
    EXPECT_EQ(TempFolder, dir / "tmp");
    // Until SetDataFolder runs, the data folder is the temp folder.
    EXPECT_EQ(DataFolder, TempFolder);
    EXPECT_EQ(UserProfileFolder, Env("HOME"));
    EXPECT_EQ(CommonAppDataFolder, dir / "xdg");
    EXPECT_EQ(LocalAppDataFolder, dir / "xdg");
    EXPECT_FALSE(ComputerName.empty());
    EXPECT_EQ(CurrentFolder, platform::CurrentFolder());
    SetDataFolder("Quellar", "Brinmoor");
    // The second argument is the outer folder: ("Quellar", "Brinmoor") gives xdg/Brinmoor/Quellar
    // under the local app-data folder, and the call also creates it.
    EXPECT_EQ(DataFolder, dir / "xdg/Brinmoor/Quellar");
    EXPECT_TRUE(platform::FolderExists(DataFolder));
    EXPECT_EQ(GetSpecialFolder(0x99), "");

    // Resetting the optionals restores the earlier values first, then both variables are unset so
    // the fallbacks are tested: /tmp and HOME/.local/share.
    tmp.reset();
    xdg.reset();
    testsupport::ScopedEnv noTmp("TMPDIR", std::nullopt), noXdg("XDG_DATA_HOME", std::nullopt);
    InitEnvironmentGlobals();
    EXPECT_EQ(TempFolder, "/tmp");
    EXPECT_EQ(CommonAppDataFolder, Env("HOME") + "/.local/share");
}

TEST(FileUtils, SumsLoadabilityAndTimes) {
    testsupport::TempDir dir;
    ASSERT_TRUE(platform::SaveBank({255, 255}, dir / "two"));
    ASSERT_TRUE(platform::SaveBank({}, dir / "empty"));
    // Each byte counts as its value: 255 + 255 = 510. Empty and missing files both sum to 0.
    EXPECT_EQ(FileSum(dir / "two"), 510);
    EXPECT_EQ(FileSum(dir / "empty"), 0);
    EXPECT_EQ(FileSum(dir / "missing"), 0);
    EXPECT_EQ(FileLoadable(dir / "empty"), 1);
    EXPECT_EQ(FileLoadable(dir / "missing"), 0);
    // A folder is not loadable, just as a missing file is not.
    EXPECT_EQ(FileLoadable(dir.Path().string()), 0);

    {
        // The time is formatted in local time, so TZ is pinned to UTC and tzset rereads it. The
        // tzset after the block picks up the restored TZ again.
        testsupport::ScopedEnv utc("TZ", "UTC");
        ::tzset();
        utimbuf times{1700000000, 1700000000};  // 2023-11-14 22:13:20 UTC
        ASSERT_EQ(::utime((dir / "two").c_str(), &times), 0);
        EXPECT_EQ(FileTimeString(dir / "two", "%Y-%m-%d %H:%M"), "2023-11-14 22:13");
        EXPECT_EQ(FileTimeString(dir / "missing", "%Y"), "");
    }
    ::tzset();
}

TEST(FileUtils, ListingsAreRecursiveAbsoluteAndSkipLinks) {
    testsupport::TempDir dir;
    ASSERT_TRUE(platform::MakeFolders(dir / "Data/Sub/Deep"));
    ASSERT_TRUE(platform::SaveBank({1}, dir / "Data/Top.TXT"));
    ASSERT_TRUE(platform::SaveBank({1}, dir / "Data/Sub/Deep/Leaf.bin"));
    ASSERT_TRUE(platform::MakeFolders(dir / "elsewhere"));
    ASSERT_TRUE(platform::SaveBank({1}, dir / "elsewhere/not-mine"));
    // The link points at a folder outside Data. It is listed as a file, and nothing under it
    // ("not-mine") appears, so links are not followed.
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "Data/Sub/link").c_str()), 0);
    std::string root = dir / "Data";
    // Below the first level, whole paths are reported in lower case.
    std::string lowerRoot = root;
    std::transform(lowerRoot.begin(), lowerRoot.end(), lowerRoot.begin(), ::tolower);

    TextList folders;
    ListFolders(root, folders, false);
    // Only the first level keeps its case (Sub). Deeper entries come back with the whole path in
    // lower case.
    EXPECT_EQ(Sorted(folders), (std::vector<std::string>{root + "/Sub", lowerRoot + "/sub/deep"}));
    TextList files;
    ListFiles(root, files, false);
    EXPECT_EQ(Sorted(files), Sorted({root + "/Top.TXT", lowerRoot + "/sub/deep/leaf.bin", lowerRoot + "/sub/link"}));
    TextList lower;
    // With the flag set, even first-level entries and the root are lowered.
    ListFiles(root, lower, true);
    EXPECT_EQ(Sorted(lower),
              Sorted({lowerRoot + "/top.txt", lowerRoot + "/sub/deep/leaf.bin", lowerRoot + "/sub/link"}));
    // files already holds three entries; the size staying 3 shows that ListFiles appends to the
    // list it is given and returns that list.
    EXPECT_TRUE(ListFiles(dir / "missing", files, false).size() == 3) << "a missing folder adds nothing";
}

TEST(FileUtils, IntArraysAreLittleEndianInts) {
    testsupport::TempDir dir;
    ASSERT_TRUE(SaveIntArray({1, -1, 0x01020304}, dir / "a.dat"));
    // Each int becomes four bytes, lowest first: -1 is FF FF FF FF and 0x01020304 is 4, 3, 2, 1.
    EXPECT_EQ(*platform::LoadBank(dir / "a.dat"), (platform::Bank{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
    EXPECT_EQ(LoadIntArray(dir / "a.dat"), (std::vector<int>{1, -1, 0x01020304}));
    ASSERT_TRUE(platform::SaveBank({7, 0, 0, 0, 9, 9}, dir / "odd.dat"));
    // Six bytes hold one whole int (7, 0, 0, 0); the trailing 9, 9 are dropped.
    EXPECT_EQ(LoadIntArray(dir / "odd.dat"), std::vector<int>{7}) << "a partial int at the end is ignored";
    EXPECT_TRUE(LoadIntArray(dir / "missing").empty());
    // SaveIntArray does not create missing folders; it reports false.
    EXPECT_FALSE(SaveIntArray({1}, dir / "no/folder/a.dat"));
}

TEST(FileUtils, FilesTooLargeForTheirReaderAreRefusedBeforeAnythingIsAllocated) {
    testsupport::TempDir dir;
    // Sparse files: their size costs no disk.
    auto sparse = [&](const std::string& name, std::int64_t size) {
        std::string path = dir / name;
        EXPECT_TRUE(platform::SaveBank({'x'}, path));
        // truncate grows the one-byte file to the wanted size with zeros that are never written
        // out.
        EXPECT_EQ(::truncate(path.c_str(), off_t(size)), 0);
        return path;
    };
    // 5 << 30 is 5368709120 bytes, well past any 32-bit size.
    const std::int64_t huge = std::int64_t(5) << 30;
    struct Case {
        const char* Reader;
        std::int64_t Size;
        std::function<bool(const std::string&)> Reads;  // true when anything was read
    } cases[] = {
        {"LoadTextList", std::int64_t(kMaxTextListBytes) + 1,
         [](const std::string& p) { return !LoadTextList(p).empty(); }},
        {"LoadTextList", huge, [](const std::string& p) { return !LoadTextList(p).empty(); }},
        {"LoadIntArray", std::int64_t(2) << 20, [](const std::string& p) { return !LoadIntArray(p).empty(); }},
        {"ReadPackedFile", huge, [](const std::string& p) { return bool(ReadPackedFile(p, "key")); }},
        {"LoadBank", std::int64_t(platform::kMaxLoadBytes) + 1, [](const std::string& p) { return bool(LoadBank(p)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Reader) + " of " + std::to_string(c.Size) + " bytes");
        // Each reader has to refuse on the reported size alone. A reader that allocated first
        // would try to hold gigabytes.
        EXPECT_FALSE(c.Reads(sparse("big", c.Size)));
    }
    // Within their bounds the same readers read.
    EXPECT_EQ(LoadTextList(sparse("text", 4)).size(), 1u);
    EXPECT_EQ(LoadIntArray(sparse("ints", 8)).size(), 2u);
}

TEST(FileUtils, RemoteFileSizeAsksWithHead) {
    // The idle limit drops to 300 ms so the stalled request gives up quickly. The saved limits are
    // put back at the end.
    platform::NetLimits saved = platform::GetNetLimits(), quick = saved;
    quick.IdleMs = 300;
    platform::SetNetLimits(quick);
    testsupport::HttpServer server;
    server.Serve("/files/quellar", std::string(1234, 'z'));
    server.Raw("/no-length", "HTTP/1.0 200 OK\r\nServer: test\r\n\r\n");
    server.Stall("/stalled");
    // Content-Length from the HEAD reply gives the size; a reply without it gives -1.
    EXPECT_EQ(RemoteFileSize("http::" + server.Address() + "/files/quellar"), 1234);
    EXPECT_EQ(RemoteFileSize("http::" + server.Address() + "/no-length"), -1);
    EXPECT_EQ(RemoteFileSize("http::" + server.Address() + "/stalled"), -1);
    // With no path, nothing reaches the server, so only three requests are recorded.
    EXPECT_EQ(RemoteFileSize("http::" + server.Address()), -1) << "no path";
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Method, "HEAD");
    EXPECT_EQ(requests[0].Path, "/files/quellar");
    EXPECT_EQ(requests[0].Host, server.Address());
    platform::SetNetLimits(saved);
}

TEST(FileUtils, DetachedStartsTakeRelativeProgramsFromTheCurrentFolder) {
    // The headless back-end records starts instead of launching programs.
    ASSERT_TRUE(platform::IsHeadless());
    platform::headless::ClearProcessStarts();
    // A recorded start returns 1; an empty program name returns 0 and is not recorded, so two
    // starts remain.
    EXPECT_EQ(StartDetachedProcess("launcher"), 1);
    EXPECT_EQ(StartDetachedProcess("quellar", {"0.5", "1", "3"}), 1);
    EXPECT_EQ(StartDetachedProcess(""), 0);
    auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 2u);
    // A bare name is resolved against the current folder.
    EXPECT_EQ(starts[0].Path, platform::CurrentFolder() + "/launcher");
    EXPECT_TRUE(starts[0].Args.empty());
    EXPECT_EQ(starts[1].Args, (std::vector<std::string>{"0.5", "1", "3"}));
    platform::headless::ClearProcessStarts();
}
