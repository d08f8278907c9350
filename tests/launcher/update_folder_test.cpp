// The update folder tool: what it lists, what it leaves out, and that the download manager reads
// back exactly what it wrote.
#include "tests/launcher/update_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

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
    auto verified = VerifyUpdateSignature(reinterpret_cast<const std::uint8_t*>(signature.data()), signature.size(),
                                          platform::Bank(list.begin(), list.end()), names, key.Public);
    ASSERT_TRUE(verified);
    for (const auto& [name, content] : files)
        EXPECT_EQ(verified->Digests.at(name), platform::Sha256(content.data(), content.size()));

    // Made again without the key, the folder keeps no signature that no longer fits.
    WriteText(install + "/quellar", "game, version 2");
    UpdateFolderResult unsigned_ = MakeUpdateFolder(install, dir / "srv");
    ASSERT_TRUE(unsigned_.Ok) << unsigned_.Error;
    EXPECT_FALSE(fs::exists(dir / "srv/launcher.sig"));
}

// The installation's serial file is its own record of the update installed, never part of an
// update (in a folder, a file of that name is listed); a file whose name leaves no room for the
// installer's temporary suffix is left out and reported. The signature carries the serial given.
TEST(UpdateFolder, TheSerialFileIsNeverListedAndTheSerialGivenIsSigned) {
    testsupport::TempDir dir;
    ThrowawayKey key;
    std::string install = dir / "install";
    const std::string longest(242, 'f'), tooLong(243, 'f');
    for (const std::string& name : {std::string("quellar"), std::string("launcher.serial"),
                                    std::string("data/launcher.serial"), longest, tooLong})
        WriteText(install + "/" + name, "content of " + name);

    UpdateFolderResult made = MakeUpdateFolder(install, dir / "srv", {}, &key.Secret, 1234567);
    ASSERT_TRUE(made.Ok) << made.Error;
    EXPECT_EQ(made.Serial, 1234567u);
    EXPECT_EQ(made.Skipped, std::vector<std::string>{tooLong});
    const std::string list = ReadText(dir / "srv/launcher.dat");
    const std::vector<std::string> names = ListedNames(LoadTextList(dir / "srv/launcher.dat"));
    EXPECT_EQ(names, (std::vector<std::string>{"data/launcher.serial", longest, "quellar"}));
    EXPECT_FALSE(fs::exists(dir / "srv/launcher.serial"));
    const std::string signature = ReadText(dir / "srv/launcher.sig");
    EXPECT_EQ(signature.rfind("quellar-update-signature 2\nserial 1234567\n", 0), 0u) << signature;
    auto verified = VerifyUpdateSignature(reinterpret_cast<const std::uint8_t*>(signature.data()), signature.size(),
                                          platform::Bank(list.begin(), list.end()), names, key.Public);
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->Serial, 1234567u);

    // Without a serial given, the signing time in seconds: it grows with every signing.
    const auto now = [] {
        return std::uint64_t(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    const std::uint64_t before = now();
    UpdateFolderResult timed = MakeUpdateFolder(install, dir / "srv", {}, &key.Secret);
    const std::uint64_t after = now();
    ASSERT_TRUE(timed.Ok) << timed.Error;
    EXPECT_GE(timed.Serial, before);
    EXPECT_LE(timed.Serial, after);
    const std::string resigned = ReadText(dir / "srv/launcher.sig");
    auto read = ReadUpdateSignature(reinterpret_cast<const std::uint8_t*>(resigned.data()), resigned.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Serial, timed.Serial);
}

TEST(UpdateFolder, AMissingInstallationIsAnError) {
    testsupport::TempDir dir;
    UpdateFolderResult made = MakeUpdateFolder(dir / "none", dir / "srv");
    EXPECT_FALSE(made.Ok);
    EXPECT_FALSE(made.Error.empty());
    EXPECT_FALSE(fs::exists(dir / "srv/launcher.dat"));
}

}  // namespace
