// The update folder tool: what it lists, what it leaves out, and that the download manager reads
// back exactly what it wrote.
#include "tests/launcher/update_fixture.h"

#include <gtest/gtest.h>

using namespace launchertest;

namespace {

TEST(UpdateFolder, ListsEveryPlainFileWithItsSumSizeAndCompressedFile) {
    testsupport::TempDir dir;
    std::string install = dir / "install";
    WriteText(install + "/quellar", "game");
    WriteText(install + "/gfx/a.png", std::string(3000, 'a'));
    WriteText(install + "/launcher.ini", "home = http://x");
    WriteText(install + "/bad,name.txt", "x");
    WriteText(install + "/skip.log", "x");
    fs::create_symlink(install + "/quellar", install + "/link");
    // The server folder inside the installation is left out of the list.
    UpdateFolderResult made = MakeUpdateFolder(install, install + "/srv", {"skip.log"});
    ASSERT_TRUE(made.Ok) << made.Error;
    EXPECT_EQ(made.Files, 2);
    EXPECT_EQ(made.Skipped, std::vector<std::string>{"bad,name.txt"});

    TextList list = LoadTextList(install + "/srv/launcher.dat");
    EXPECT_EQ(list, (TextList{"gfx/a.png,291000,3000," + std::to_string(fs::file_size(install + "/srv/gfx/a.png")),
                              "quellar,410,4," + std::to_string(fs::file_size(install + "/srv/quellar"))}));
    auto packed = platform::ReadWholeFile(install + "/srv/gfx/a.png", platform::MaxLoadBytes);
    ASSERT_TRUE(packed);
    BankPtr unpacked = UncompressBank(*packed);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(BankToString(unpacked), std::string(3000, 'a'));

    // Run again over the same installation: the earlier server folder is still left out.
    UpdateFolderResult again = MakeUpdateFolder(install, install + "/srv", {"skip.log"});
    EXPECT_EQ(again.Files, 2);

    auto manager = New<mTDownloadManager>();
    manager->Filelist = list;
    manager->CreateDataBase();
    EXPECT_EQ(manager->Database.size(), 2u);
    EXPECT_TRUE(manager->Refused.empty());
}

TEST(UpdateFolder, NamesThatDifferOnlyInCaseFromAnEarlierOneAreLeftOut) {
    testsupport::TempDir dir;
    std::string install = dir / "install";
    for (const char* name : {"Readme.txt", "readme.txt", "A/b", "a"}) WriteText(install + "/" + name, name);
    UpdateFolderResult made = MakeUpdateFolder(install, dir / "srv");
    ASSERT_TRUE(made.Ok) << made.Error;
    EXPECT_EQ(made.Files, 2);
    EXPECT_EQ(made.Skipped, (std::vector<std::string>{"a", "readme.txt"}));   // "a" clashes with the folder "A"

    auto manager = New<mTDownloadManager>();
    manager->Filelist = LoadTextList(dir / "srv/launcher.dat");
    manager->CreateDataBase();
    EXPECT_EQ(manager->Database.size(), 2u);
    EXPECT_TRUE(manager->Refused.empty()) << "the update manager takes every line the tool writes";
}

TEST(UpdateFolder, AMissingInstallationIsAnError) {
    testsupport::TempDir dir;
    UpdateFolderResult made = MakeUpdateFolder(dir / "none", dir / "srv");
    EXPECT_FALSE(made.Ok);
    EXPECT_FALSE(made.Error.empty());
    EXPECT_FALSE(fs::exists(dir / "srv/launcher.dat"));
}

}  // namespace
