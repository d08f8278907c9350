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
    auto packed = platform::ReadWholeFile(install + "/srv/gfx/a.png", platform::kMaxLoadBytes);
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
    EXPECT_EQ(made.Skipped, (std::vector<std::string>{"a", "readme.txt"}));  // "a" clashes with the folder "A"

    auto manager = New<mTDownloadManager>();
    manager->Filelist = LoadTextList(dir / "srv/launcher.dat");
    manager->CreateDataBase();
    EXPECT_EQ(manager->Database.size(), 2u);
    EXPECT_TRUE(manager->Refused.empty()) << "the update manager takes every line the tool writes";
}

TEST(UpdateFolder, WithAKeyTheSameListIsSignedWithEachFilesDigest) {
    testsupport::TempDir dir;
    ThrowawayKey key;
    std::string install = dir / "install";
    const std::map<std::string, std::string> files = {
        {"quellar", "game"}, {"gfx/a b.png", std::string(3000, 'a')}, {"empty.cfg", ""}};
    for (const auto& [name, content] : files) WriteText(install + "/" + name, content);
    // The list and its signature have their own places on the server: files of these names at the
    // installation's top are not listed (in a folder they are).
    WriteText(install + "/launcher.dat", "an old list");
    WriteText(install + "/launcher.sig", "an old signature");
    WriteText(install + "/data/launcher.dat", "data");

    UpdateFolderResult plain = MakeUpdateFolder(install, dir / "plain");
    ASSERT_TRUE(plain.Ok) << plain.Error;
    EXPECT_FALSE(plain.Signed);
    EXPECT_FALSE(fs::exists(dir / "plain/launcher.sig"));
    UpdateFolderResult made = MakeUpdateFolder(install, dir / "srv", {}, &key.Secret);
    ASSERT_TRUE(made.Ok) << made.Error;
    EXPECT_TRUE(made.Signed);
    EXPECT_EQ(made.Files, 4);
    EXPECT_TRUE(made.Skipped.empty());

    const std::string list = ReadText(dir / "srv/launcher.dat");
    EXPECT_EQ(list, ReadText(dir / "plain/launcher.dat"));  // the list as without a key
    EXPECT_EQ(list.substr(list.size() - 2), "\r\n");
    const TextList lines = LoadTextList(dir / "srv/launcher.dat");
    const std::vector<std::string> names = ListedNames(lines);
    EXPECT_EQ(names, (std::vector<std::string>{"data/launcher.dat", "empty.cfg", "gfx/a b.png", "quellar"}));
    const std::string signature = ReadText(dir / "srv/launcher.sig");
    auto digests = VerifyUpdateSignature(reinterpret_cast<const std::uint8_t*>(signature.data()), signature.size(),
                                         platform::Bank(list.begin(), list.end()), names, key.Public);
    ASSERT_TRUE(digests);
    for (const auto& [name, content] : files)
        EXPECT_EQ(digests->at(name), platform::Sha256(content.data(), content.size()));

    // Made again without the key, the folder keeps no signature that no longer fits.
    WriteText(install + "/quellar", "game, version 2");
    UpdateFolderResult unsigned_ = MakeUpdateFolder(install, dir / "srv");
    ASSERT_TRUE(unsigned_.Ok) << unsigned_.Error;
    EXPECT_FALSE(fs::exists(dir / "srv/launcher.sig"));
}

TEST(UpdateFolder, AMissingInstallationIsAnError) {
    testsupport::TempDir dir;
    UpdateFolderResult made = MakeUpdateFolder(dir / "none", dir / "srv");
    EXPECT_FALSE(made.Ok);
    EXPECT_FALSE(made.Error.empty());
    EXPECT_FALSE(fs::exists(dir / "srv/launcher.dat"));
}

}  // namespace
