// Signed updates: the launcher.sig reader and its checks, the key the update manager trusts, and
// the install and check runs against the loopback server when the update is not the one signed.
#include "tests/launcher/update_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <thread>

using namespace launchertest;

namespace {

platform::Bank BankOf(const std::string& text) { return platform::Bank(text.begin(), text.end()); }

std::optional<UpdateSignature> Read(const std::string& text) {
    return ReadUpdateSignature(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

platform::Sha256Digest DigestOf(const std::string& text) { return platform::Sha256(text.data(), text.size()); }

// ---- The reader -------------------------------------------------------------------------------

class SignatureFile : public ::testing::Test {
protected:
    ThrowawayKey Key;
    const std::string List = "quellar,410,4,12\r\ngfx/a b.png,97,1,9\r\n";
    const std::vector<SignedFile> Files = {{"quellar", DigestOf("game")}, {"gfx/a b.png", DigestOf("a")}};
    const std::uint64_t Serial = 1700000000;
    std::string Text = MakeUpdateSignature(BankOf(List), Files, Serial, Key.Secret);
    std::vector<std::string> Names = {"quellar", "gfx/a b.png"};

    std::optional<VerifiedUpdate> Verify(const std::string& signature, const std::string& list,
                                         const std::vector<std::string>& names) {
        return VerifyUpdateSignature(reinterpret_cast<const std::uint8_t*>(signature.data()), signature.size(),
                                     BankOf(list), names, Key.Public);
    }
};

TEST_F(SignatureFile, TheWriterWritesTheDocumentedLinesAndTheReaderReadsThemBack) {
    const std::string head = "quellar-update-signature 2\nserial 1700000000\nlist " + std::to_string(List.size()) +
                             "\nfile " + HexText(Files[0].Digest.data(), 32) + " quellar\nfile " +
                             HexText(Files[1].Digest.data(), 32) + " gfx/a b.png\n";
    ASSERT_EQ(Text.substr(0, head.size()), head);
    EXPECT_EQ(Text.substr(head.size(), 10), "signature ");
    EXPECT_EQ(Text.size(), head.size() + 10 + 128 + 1);

    auto read = Read(Text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Version, 2);
    EXPECT_EQ(read->Serial, Serial);
    EXPECT_EQ(read->ListSize, List.size());
    ASSERT_EQ(read->Files.size(), 2u);
    EXPECT_EQ(read->Files[1].Name, "gfx/a b.png");
    EXPECT_EQ(read->Files[1].Digest, Files[1].Digest);
    EXPECT_EQ(read->SignedSize, head.size());
    // The signature covers the head, then the list's bytes.
    platform::Bank message = BankOf(head + List);
    EXPECT_TRUE(platform::VerifySignature(read->Signature, message.data(), message.size(), Key.Public));

    // An update of no files signs its empty list.
    auto empty = Read(MakeUpdateSignature({}, {}, 0, Key.Secret));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->ListSize, 0u);
    EXPECT_TRUE(empty->Files.empty());
    EXPECT_TRUE(Verify(MakeUpdateSignature({}, {}, 0, Key.Secret), "", {}));
}

// Files signed before serials (version 1, no "serial" line) are still read and verified, as serial
// 0; the writer writes that form too, byte for byte, only when asked for it.
TEST_F(SignatureFile, VersionOneFilesAreReadAsSerialZero) {
    const std::string head = "quellar-update-signature 1\nlist " + std::to_string(List.size()) + "\nfile " +
                             HexText(Files[0].Digest.data(), 32) + " quellar\nfile " +
                             HexText(Files[1].Digest.data(), 32) + " gfx/a b.png\n";
    const platform::Bank message = BankOf(head + List);
    const std::string text = head + UpdateSignatureLine(platform::Sign(message.data(), message.size(), Key.Secret));
    EXPECT_EQ(MakeUpdateSignature(BankOf(List), Files, 0, Key.Secret, 1), text);

    auto read = Read(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Version, 1);
    EXPECT_EQ(read->Serial, 0u);
    EXPECT_EQ(read->SignedSize, head.size());
    auto verified = Verify(text, List, Names);
    ASSERT_TRUE(verified);
    EXPECT_EQ(verified->Serial, 0u);
    EXPECT_EQ(verified->Digests.at("quellar"), Files[0].Digest);
}

TEST_F(SignatureFile, SerialsArePlainDecimalsOfAtMostNineteenDigits) {
    struct Case {
        std::string Text;
        std::optional<std::uint64_t> Serial;
    };
    const std::vector<Case> cases = {
        {"0", 0},
        {"1", 1},
        {"1700000000", 1700000000},
        {"9999999999999999999", 9999999999999999999ull},  // the most that fits: 19 digits
        {"10000000000000000000", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"", std::nullopt},
        {"01", std::nullopt},
        {"+1", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.Text + "\"");
        EXPECT_EQ(SerialFromText(c.Text), c.Serial);
        // The same rule on the signature's line, and in the installation's serial file.
        std::string text = Text;
        text.replace(text.find("serial 1700000000"), 17, "serial " + c.Text);
        auto read = Read(text);
        EXPECT_EQ(read ? std::optional<std::uint64_t>(read->Serial) : std::nullopt, c.Serial);
        const std::string file = c.Text + "\n";
        EXPECT_EQ(ReadSerialFile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), c.Serial);
        if (c.Serial) {
            EXPECT_EQ(SerialFileText(*c.Serial), file);
        }
    }
    for (const std::string& file : {std::string("5"), std::string("5\n\n"), std::string("5\r\n"), std::string("\n")})
        EXPECT_FALSE(ReadSerialFile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size())) << file;
}

TEST_F(SignatureFile, AnythingButTheOneFormIsRefused) {
    const std::size_t fileLine = Text.find("\nfile ") + 1, signatureLine = Text.find("signature ");
    const std::string digest = Text.substr(fileLine + 5, 64);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = Text;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"no final LF", Text.substr(0, Text.size() - 1)},
        {"CR LF lines", replaced("\n", "\r\n")},
        {"another version", replaced("signature 2", "signature 3")},
        {"version 1 with a serial", replaced("signature 2", "signature 1")},
        {"version 2 without its serial", replaced("serial 1700000000\n", "")},
        {"the serial after the list",
         [&] {
             std::string text = replaced("serial 1700000000\n", "");
             const std::size_t afterList = text.find('\n', text.find("\nlist ") + 1) + 1;
             return text.insert(afterList, "serial 1700000000\n");
         }()},
        {"a serial with a leading zero", replaced("serial ", "serial 0")},
        {"a serial of twenty digits", replaced("serial 1700000000", "serial 17000000000000000000")},
        {"no serial number", replaced("serial 1700000000", "serial ")},
        {"a serial in hex", replaced("serial 1700000000", "serial 0x6553f100")},
        {"no version line", Text.substr(Text.find('\n') + 1)},
        {"no list line", replaced("list " + std::to_string(List.size()) + "\n", "")},
        {"a size with a leading zero", replaced("list ", "list 0")},
        {"a signed size", replaced("list ", "list +")},
        {"a size of eleven digits", replaced("list ", "list 10000000000")},
        {"no size", replaced("list " + std::to_string(List.size()), "list ")},
        {"two spaces", replaced("list ", "list  ")},
        {"a digest in capitals", replaced(digest, "A" + digest.substr(1))},
        {"a digest one digit short", replaced(digest + " ", digest.substr(1) + " ")},
        {"a digest that is no hex", replaced(digest, "g" + digest.substr(1))},
        {"no name", replaced(" quellar\n", " \n")},
        {"no space before the name", replaced(" quellar\n", "quellar\n")},
        {"a name twice", replaced("gfx/a b.png", "quellar")},
        {"an unknown line", Text.substr(0, signatureLine) + "note hello\n" + Text.substr(signatureLine)},
        {"a file line after the signature", Text + Text.substr(fileLine, Text.find('\n', fileLine) + 1 - fileLine)},
        {"two signatures", Text + Text.substr(signatureLine)},
        {"no signature line", Text.substr(0, signatureLine)},
        {"a signature cut short", Text.substr(0, Text.size() - 3) + "\n"},
        {"a signature in capitals", Text.substr(0, signatureLine + 10) + "F" + Text.substr(signatureLine + 11)},
        {"a signature line without its digits", Text.substr(0, signatureLine) + "signature \n"},
        {"blank line at the end", Text + "\n"},
        {"beyond 8 MB",
         Text.substr(0, signatureLine) + std::string(kMaxUpdateSignatureSize, 'x') + "\n" + Text.substr(signatureLine)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_NE(text, Text);
        EXPECT_FALSE(Read(text));
        EXPECT_FALSE(Verify(text, List, Names));
    }
    EXPECT_TRUE(Read(Text));
}

TEST_F(SignatureFile, TheSignatureHoldsOnlyForTheSignedListTheKeyAndExactlyTheListsNames) {
    ThrowawayKey other;
    auto resigned = [&](const std::vector<SignedFile>& files, std::uint64_t listSize) {
        const std::string head = UpdateSignatureHead(Serial, listSize, files);
        platform::Bank message = BankOf(head + List);
        return head + UpdateSignatureLine(platform::Sign(message.data(), message.size(), Key.Secret));
    };
    std::string changed = List;
    changed[changed.find("410")] = '5';
    struct Case {
        const char* Name;
        std::string Signature, List;
        std::vector<std::string> Names;
        bool Holds;
    };
    const std::vector<Case> cases = {
        {"as signed", Text, List, Names, true},
        {"the names in another order", Text, List, {"gfx/a b.png", "quellar"}, true},
        {"signed by another key", MakeUpdateSignature(BankOf(List), Files, Serial, other.Secret), List, Names, false},
        {"one byte of the list changed", Text, changed, Names, false},
        {"a byte more in the list", Text, List + "\n", Names, false},
        {"another size stated, signed", resigned(Files, List.size() + 1), List, Names, false},
        {"a file more signed", MakeUpdateSignature(BankOf(List), {Files[0], Files[1], {"x", {}}}, Serial, Key.Secret),
         List, Names, false},
        {"a file fewer signed", MakeUpdateSignature(BankOf(List), {Files[0]}, Serial, Key.Secret), List, Names, false},
        {"a name of the list twice", Text, List, {"quellar", "gfx/a b.png", "quellar"}, false},
        {"a name of the list in other case", Text, List, {"QUELLAR", "gfx/a b.png"}, false},
        {"one digit of the signature changed",
         [&] {
             std::string text = Text;
             char& digit = text[text.size() - 2];
             digit = digit == '0' ? '1' : '0';
             return text;
         }(),
         List, Names, false},
        {"the serial changed after signing",
         [&] {
             std::string text = Text;
             text.replace(text.find("serial 1700000000"), 17, "serial 1800000000");
             return text;
         }(),
         List, Names, false},
        {"a digest changed after signing",
         [&] {
             std::string text = Text;
             char& digit = text[text.find("\nfile ") + 6];
             digit = digit == '0' ? '1' : '0';
             return text;
         }(),
         List, Names, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto verified = Verify(c.Signature, c.List, c.Names);
        EXPECT_EQ(bool(verified), c.Holds);
        if (verified) {
            EXPECT_EQ(verified->Serial, Serial);
            EXPECT_EQ(verified->Digests, (std::map<std::string, platform::Sha256Digest>{
                                             {"quellar", Files[0].Digest}, {"gfx/a b.png", Files[1].Digest}}));
        }
    }
}

TEST(UpdateKeys, PublicKeysAreSixtyFourHexDigits) {
    const std::string hex = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
    auto key = PublicKeyFromHex(hex);
    ASSERT_TRUE(key);
    EXPECT_EQ(HexText(key->data(), key->size()), hex);
    std::string upper = hex;
    for (char& c : upper) c = char(std::toupper(c));
    EXPECT_EQ(PublicKeyFromHex("  " + upper + " "), key);
    for (const std::string& bad : {std::string(""), hex.substr(1), hex + "0", "x" + hex.substr(1), hex.substr(0, 32)})
        EXPECT_FALSE(PublicKeyFromHex(bad)) << bad;
}

TEST(UpdateKeys, SecretKeyFilesAreWrittenPrivateOnceAndReadBackWhole) {
    testsupport::TempDir dir;
    ThrowawayKey key;
    const std::string path = dir / "secret.key";
    ASSERT_TRUE(WriteSecretKeyFile(path, key.Secret));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const std::string text = ReadText(path);
    EXPECT_EQ(text, "quellar-update-secret-key 1\n" + HexText(key.Secret.Bytes.data(), 64) + "\n");

    // Never over an existing file, not even with the same key.
    ThrowawayKey other;
    EXPECT_FALSE(WriteSecretKeyFile(path, other.Secret));
    EXPECT_EQ(ReadText(path), text);

    std::string error;
    auto read = ReadSecretKeyFile(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Bytes, key.Secret.Bytes);

    const std::vector<std::pair<const char*, std::string>> bad = {
        {"no header", text.substr(text.find('\n') + 1)},
        {"cut short", text.substr(0, text.size() - 5) + "\n"},
        {"no final LF", text.substr(0, text.size() - 1)},
        {"a public half that does not belong to the seed",
         [&] {
             std::string damaged = text;
             char& digit = damaged[damaged.size() - 3];
             digit = digit == '0' ? '1' : '0';
             return damaged;
         }()},
    };
    for (const auto& [name, content] : bad) {
        SCOPED_TRACE(name);
        WriteText(dir / "bad.key", content);
        error.clear();
        EXPECT_FALSE(ReadSecretKeyFile(dir / "bad.key", error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(ReadSecretKeyFile(dir / "missing.key", error));
}

// ---- The runs ---------------------------------------------------------------------------------

const std::string NotVerifiedNotice = "The update of Quellar could not be verified. Nothing was installed.";

class SignedRuns : public ::testing::Test, public UpdateFixture {
protected:
    std::map<std::string, std::string> Release = {
        {"quellar", "game data, version 2"},
        {"gfx/title.png", "new title picture"},
        {"readme.txt", "same in both versions"},
    };
    std::vector<std::string> Lines;
    std::string List, Signature;  // as published

    void SetUp() override {
        Lines = Publish(Release);
        List = ReadText(Root / "server0/launcher.dat");
        Signature = ReadText(Root / "server0/launcher.sig");
        WriteText(Install + "/quellar", "game data, version 1");
        WriteText(Install + "/readme.txt", "same in both versions");
    }
    std::string SignedWith(const std::vector<std::string>& names) const {
        std::vector<SignedFile> files;
        for (const auto& name : names) files.push_back({name, Digests.at(name)});
        return MakeUpdateSignature(BankOf(List), files, Serial, Key.Secret);
    }
    void ServeSignature(const std::string& text) { Server->Serve(ServerPath() + "/launcher.sig", text); }
    void WithoutKey() {
        WriteText(Install + "/launcher.ini",
                  "home = http://" + Server->Address() + "/\r\npath = sub/updates/quellar/linux\r\n");
    }
    bool OnlyTheListAndSignatureRequested() const {
        for (const auto& path : RequestedPaths())
            if (path != ServerPath() + "/launcher.dat" && path != ServerPath() + "/launcher.sig") return false;
        return true;
    }
};

TEST_F(SignedRuns, ASignedUpdateInstallsByteIdentical) {
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    for (const auto& [name, content] : Release) EXPECT_EQ(ReadText(Install + "/" + name), content) << name;
    EXPECT_EQ(DialogTexts(),
              std::vector<std::string>{"The latest version of Quellar is installed. Do you want start Quellar?"});
    EXPECT_EQ(Requests("launcher.sig"), 1);
}

TEST_F(SignedRuns, AnUpdateThatIsNotTheOneSignedInstallsNothing) {
    ThrowawayKey other;
    const std::string packedGame = ReadText(Root / "server0/quellar");
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        bool BeforeAnyDownload;  // found out before any listed file is fetched
    };
    const std::vector<Case> cases = {
        {"a signature by another key", [&] { ServeSignature(SignatureFor(List, &other.Secret)); }, true},
        {"one byte of launcher.dat changed after signing",
         [&] {
             std::string changed = List;
             changed[changed.find(',') + 1] ^= 1;  // the first digit of the first byte sum
             Server->Serve(ServerPath() + "/launcher.dat", changed);
         },
         true},
        {"a file replaced by another of the same byte sum and size",
         [&] {
             // "version 2" becomes "version 2" with two letters swapped: the same bytes in another order.
             std::string swapped = Release.at("quellar");
             std::swap(swapped[0], swapped[1]);
             BankPtr packed = CompressBank(platform::Bank(swapped.begin(), swapped.end()), 9);
             ASSERT_LE(packed->size(), packedGame.size());
             Server->Serve(ServerPath() + "/quellar", std::string(packed->begin(), packed->end()));
         },
         false},
        {"launcher.sig naming one file more",
         [&] {
             Digests["extra.txt"] = DigestOf("extra");
             ServeSignature(SignedWith({"gfx/title.png", "quellar", "readme.txt", "extra.txt"}));
         },
         true},
        {"launcher.sig naming one file fewer",
         [&] {
             ServeSignature(SignedWith({"gfx/title.png", "quellar"}));
         },
         true},
        {"a list naming a file twice",
         [&] {
             std::string twice = List + Lines[1] + "\r\n";
             Server->Serve(ServerPath() + "/launcher.dat", twice);
             List = twice;
             ServeSignature(SignedWith({"gfx/title.png", "quellar", "readme.txt"}));
         },
         true},
        {"launcher.sig cut short (a line lost)",
         [&] { ServeSignature(Signature.substr(0, Signature.find("\nsignature ") + 1)); }, true},
        {"launcher.sig cut short (mid-line)", [&] { ServeSignature(Signature.substr(0, Signature.size() / 2)); }, true},
        {"a signed launcher.sig with a blank line after it", [&] { ServeSignature(Signature + "\n"); }, true},
    };
    const auto installed = Snapshot(Install);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case starts from the update as published.
        Digests.erase("extra.txt");
        List = ReadText(Root / "server0/launcher.dat");
        ServeFolder(*Server, Root / "server0", ServerPath());
        platform::headless::ClearDialogs();
        platform::headless::ClearProcessStarts();
        const std::size_t requestsBefore = Server->Requests().size();
        c.Arrange();
        platform::headless::ScriptDialogAnswers({true});

        EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);

        EXPECT_EQ(Snapshot(Install), installed);
        ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
        EXPECT_FALSE(platform::headless::RecordedDialogs()[0].Question);
        EXPECT_EQ(platform::headless::RecordedDialogs()[0].Text, NotVerifiedNotice);
        EXPECT_TRUE(platform::headless::RecordedProcessStarts().empty());
        const auto requests = Server->Requests();
        int files = 0;
        for (std::size_t i = requestsBefore; i < requests.size(); ++i)
            files += requests[i].Path != ServerPath() + "/launcher.dat" &&
                     requests[i].Path != ServerPath() + "/launcher.sig";
        if (c.BeforeAnyDownload)
            EXPECT_EQ(files, 0);
        else
            EXPECT_GT(files, 0);
    }
}

TEST_F(SignedRuns, AFileThatIsNotTheOneSignedEndsTheDownloadsAtOnce) {
    // The first file fetched (in the list's order) is false: nothing after it is fetched, and the
    // run does not go round its passes again.
    std::string swapped = Release.at("gfx/title.png");
    std::swap(swapped[0], swapped[1]);
    BankPtr packed = CompressBank(platform::Bank(swapped.begin(), swapped.end()), 9);
    Server->Serve(ServerPath() + "/gfx/title.png", std::string(packed->begin(), packed->end()));
    const auto installed = Snapshot(Install);
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_EQ(Snapshot(Install), installed);
    EXPECT_EQ(Requests("gfx/title.png"), 1);
    EXPECT_EQ(Requests("quellar"), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{NotVerifiedNotice});
    EXPECT_FALSE(fs::exists(CacheFolder() + "/gfx/title.png"));
}

// A file not kept in memory is read back from the cache: a cached copy that no longer verifies
// cannot be installed. Nothing is replaced, and the file is named as not installed.
TEST_F(SignedRuns, ACachedCopyChangedBeforeItIsInstalledIsLeftOut) {
    LauncherDrawingEnabled = false;
    auto manager = ReadyManager();
    ASSERT_TRUE(manager);
    manager->MaxKeptBytes = 0;
    ASSERT_EQ(manager->Downloading(), 0);
    // The same bytes in another order: size and byte sum still match, the digest does not.
    std::string cached = ReadText(CacheFolder() + "/quellar");
    std::swap(cached[0], cached[1]);
    WriteText(CacheFolder() + "/quellar", cached);

    manager->InstallUpdates();

    EXPECT_EQ(ReadText(Install + "/quellar"), "game data, version 1");
    EXPECT_FALSE(fs::exists(Install + "/gfx/title.png"));
    ASSERT_FALSE(manager->NotInstalled.empty());
    EXPECT_EQ(manager->NotInstalled.front(), "quellar");
    EXPECT_EQ(manager->NotInstalled.size(), 2u);
    // No temporary file is left beside the installed ones.
    for (const auto& [name, content] : Snapshot(Install))
        EXPECT_EQ(name.find(".launcher-new"), std::string::npos) << name;
}

// Files kept in memory since their check are installed as they were checked, whatever became of
// their cached copies; they serve that install only.
TEST_F(SignedRuns, TheInstallWritesTheBytesCheckedOnArrival) {
    LauncherDrawingEnabled = false;
    auto manager = ReadyManager();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->Downloading(), 0);
    std::string cached = ReadText(CacheFolder() + "/quellar");
    std::swap(cached[0], cached[1]);
    WriteText(CacheFolder() + "/quellar", cached);

    manager->InstallUpdates();

    EXPECT_TRUE(manager->NotInstalled.empty());
    for (const auto& [name, content] : Release) EXPECT_EQ(ReadText(Install + "/" + name), content) << name;

    manager->InstallUpdates();  // now from the (changed) cache
    ASSERT_FALSE(manager->NotInstalled.empty());
    EXPECT_EQ(manager->NotInstalled.front(), "quellar");
}

TEST_F(SignedRuns, TheCheckRunNeverOffersAnUpdateThatIsNotSigned) {
    ThrowawayKey other;
    ServeSignature(SignatureFor(List, &other.Secret));
    const auto installed = Snapshot(Install);
    platform::headless::ScriptDialogAnswers({true});
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{
                                 "The update of Quellar could not be verified. Do you want to (re)start Quellar"});
    auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Path, platform::FixPath(Install + "/quellar"));  // the game, not the install run
    EXPECT_EQ(Snapshot(Install), installed);

    // Answered no: nothing is started.
    platform::headless::ClearDialogs();
    platform::headless::ClearProcessStarts();
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts().size(), 1u);
    EXPECT_TRUE(platform::headless::RecordedProcessStarts().empty());

    // The installed files are compared with the signed digests, so the signature is checked before
    // anything is compared: with every file as listed, a signature that does not hold is still said.
    for (const auto& [name, content] : Release) WriteText(Install + "/" + name, content);
    platform::headless::ClearDialogs();
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{
                                 "The update of Quellar could not be verified. Do you want to (re)start Quellar"});
    ServeSignature(Signature);
    platform::headless::ClearDialogs();
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"Sorry, no updates available. Do you want to (re)start Quellar"});
}

TEST_F(SignedRuns, WithoutAKeyUpdatesAreNotSetUpAndTheServerIsNotAsked) {
    WithoutKey();
    // Whatever this build has built in.
    struct NoBuiltInKey {
        std::string Saved = BuiltInUpdateKey;
        NoBuiltInKey() { BuiltInUpdateKey.clear(); }
        ~NoBuiltInKey() { BuiltInUpdateKey = Saved; }
    } noBuiltInKey;
    const auto installed = Snapshot(Install);
    platform::headless::ScriptDialogAnswers({true});
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts(),
              std::vector<std::string>{
                  "Updates of Quellar are not set up on this installation. Do you want to (re)start Quellar"});
    ASSERT_EQ(platform::headless::RecordedProcessStarts().size(), 1u);
    EXPECT_EQ(platform::headless::RecordedProcessStarts()[0].Path, platform::FixPath(Install + "/quellar"));

    platform::headless::ClearDialogs();
    platform::headless::ScriptDialogAnswers({true});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
    EXPECT_FALSE(platform::headless::RecordedDialogs()[0].Question);
    EXPECT_EQ(platform::headless::RecordedDialogs()[0].Text,
              "Updates of Quellar are not set up on this installation. Nothing was installed.");
    EXPECT_EQ(Snapshot(Install), installed);
    EXPECT_TRUE(Server->Requests().empty());
    EXPECT_EQ(Snapshot(Temp).size(), 0u);

    // A key line that is no key is no key either.
    WriteText(Install + "/launcher.ini", ReadText(Install + "/launcher.ini") + "key = " + Key.Hex().substr(2) + "\r\n");
    platform::headless::ClearDialogs();
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{
                                 "Updates of Quellar are not set up on this installation. Nothing was installed."});
    EXPECT_TRUE(Server->Requests().empty());
}

TEST_F(SignedRuns, TheBuiltInKeyServesUnlessLauncherIniNamesAnother) {
    ThrowawayKey other;
    const std::string saved = BuiltInUpdateKey;
    struct Case {
        const char* Name;
        std::string BuiltIn, IniKey;  // IniKey empty: no key line
        bool Installs;
    };
    const std::vector<Case> cases = {
        {"the built-in key", Key.Hex(), "", true},
        {"launcher.ini's key over another built in", other.Hex(), Key.Hex(), true},
        {"launcher.ini's key, none built in", "", Key.Hex(), true},
        {"a launcher.ini key that is no key leaves the built-in one", Key.Hex(), "not a key", true},
        {"launcher.ini's other key over the signing one built in", Key.Hex(), other.Hex(), false},
        {"another key built in", other.Hex(), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteText(Install + "/quellar", "game data, version 1");
        WithoutKey();
        if (!c.IniKey.empty())
            WriteText(Install + "/launcher.ini", ReadText(Install + "/launcher.ini") + "key = " + c.IniKey + "\r\n");
        BuiltInUpdateKey = c.BuiltIn;
        auto manager = New<TDownloadManager>();
        manager->LocalINI();
        platform::headless::ClearDialogs();
        platform::headless::ScriptDialogAnswers({false});
        EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
        BuiltInUpdateKey = saved;
        ASSERT_TRUE(manager->PublicKey);
        EXPECT_EQ(HexText(manager->PublicKey->data(), 32), PublicKeyFromHex(c.IniKey) ? c.IniKey : c.BuiltIn);
        EXPECT_EQ(ReadText(Install + "/quellar") == Release.at("quellar"), c.Installs);
        EXPECT_EQ(DialogTexts().size(), 1u);
        if (!c.Installs) {
            EXPECT_EQ(DialogTexts().front(), NotVerifiedNotice);
        }
    }
}

// ---- Serials ----------------------------------------------------------------------------------

const std::string NotVerifiedQuestion = "The update of Quellar could not be verified. Do you want to (re)start Quellar";
const std::string OfferQuestion = "There seems to be an update for Quellar. Do you want to install?";
const std::string LatestVersionQuestion = "The latest version of Quellar is installed. Do you want start Quellar?";

// An attacker on the way serves the last release's signed list and signature again, after a newer
// one was installed: neither run takes it, and the newer files stay.
TEST_F(SignedRuns, AnOlderSignedUpdateServedAgainIsRefusedByBothRuns) {
    Serial = 100;
    Publish({{"quellar", "game data, version 1"}, {"readme.txt", "same in both versions"}});
    Serial = 200;
    Publish(Release);
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    ASSERT_EQ(DialogTexts(),
              std::vector<std::string>{"The latest version of Quellar is installed. Do you want start Quellar?"});
    EXPECT_EQ(ReadText(Install + "/launcher.serial"), "200\n");
    const auto installed = Snapshot(Install);

    ServeFolder(*Server, Root / "server1", ServerPath());  // the older release, as it was signed
    platform::headless::ClearDialogs();
    platform::headless::ClearProcessStarts();
    platform::headless::ScriptDialogAnswers({true});
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{NotVerifiedQuestion});
    ASSERT_EQ(platform::headless::RecordedProcessStarts().size(), 1u);
    EXPECT_EQ(platform::headless::RecordedProcessStarts()[0].Path, platform::FixPath(Install + "/quellar"));

    platform::headless::ClearDialogs();
    platform::headless::ScriptDialogAnswers({true});
    const int games = Requests("quellar");
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{NotVerifiedNotice});
    EXPECT_EQ(Snapshot(Install), installed);
    EXPECT_EQ(Requests("quellar"), games);
}

// The installed serial against the served one: a lower one is refused, an equal or higher one
// taken; an installation without a serial (or with one that cannot be read as one) takes any, and
// a version 1 signature counts as serial 0. Whatever is taken leaves its serial installed.
TEST_F(SignedRuns, TheServedSerialIsComparedWithTheInstalledOne) {
    struct Case {
        const char* What;
        std::function<void()> Arrange;  // the installation's serial file
        std::uint64_t Served;
        int Version;
        bool Taken;
    };
    testsupport::TempDir outside;
    WriteText(outside / "serial", "999\n");
    const auto serialFile = [this](const std::string& text) {
        return [this, text] { WriteText(Install + "/launcher.serial", text); };
    };
    const std::vector<Case> cases = {
        {"no serial installed, an update of serial 100", [] {}, 100, 2, true},
        {"no serial installed, a version 1 update", [] {}, 0, 1, true},
        {"200 installed, an update of serial 100", serialFile("200\n"), 100, 2, false},
        {"200 installed, an update of serial 199", serialFile("200\n"), 199, 2, false},
        {"200 installed, an update of serial 200", serialFile("200\n"), 200, 2, true},
        {"200 installed, an update of serial 201", serialFile("200\n"), 201, 2, true},
        {"200 installed, a version 1 update", serialFile("200\n"), 0, 1, false},
        {"0 installed, a version 1 update", serialFile("0\n"), 0, 1, true},
        {"the most a serial can be installed, and served", serialFile("9999999999999999999\n"), 9999999999999999999ull,
         2, true},
        {"a malformed serial installed", serialFile("two hundred\n"), 100, 2, true},
        {"a serial with a leading zero installed", serialFile("0200\n"), 100, 2, true},
        {"an empty serial file installed", serialFile(""), 100, 2, true},
        {"a link to a serial of 999 installed",
         [&] { fs::create_symlink(outside / "serial", Install + "/launcher.serial"); }, 100, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove(Install + "/launcher.serial");
        WriteText(Install + "/quellar", "game data, version 1");
        c.Arrange();
        std::vector<SignedFile> files;
        for (const char* name : {"gfx/title.png", "quellar", "readme.txt"}) files.push_back({name, Digests.at(name)});
        ServeSignature(MakeUpdateSignature(BankOf(List), files, c.Served, Key.Secret, c.Version));
        const auto before = Snapshot(Install);

        platform::headless::ClearDialogs();
        platform::headless::ScriptDialogAnswers({false, false});
        EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
        ASSERT_FALSE(DialogTexts().empty());
        EXPECT_EQ(DialogTexts()[0], c.Taken ? OfferQuestion : NotVerifiedQuestion);

        platform::headless::ClearDialogs();
        platform::headless::ScriptDialogAnswers({false});
        EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
        if (c.Taken) {
            EXPECT_EQ(DialogTexts(), std::vector<std::string>{
                                         "The latest version of Quellar is installed. Do you want start Quellar?"});
            EXPECT_EQ(ReadText(Install + "/quellar"), Release.at("quellar"));
            EXPECT_FALSE(fs::is_symlink(Install + "/launcher.serial"));
            EXPECT_EQ(ReadText(Install + "/launcher.serial"), std::to_string(c.Served) + "\n");
        } else {
            EXPECT_EQ(DialogTexts(), std::vector<std::string>{NotVerifiedNotice});
            EXPECT_EQ(Snapshot(Install), before);
        }
    }
    EXPECT_EQ(ReadText(outside / "serial"), "999\n");
}

// The serial goes in last, and only when every fetched file is in: an install that fails keeps the
// serial of the update before, so the update can still be taken again. A serial that cannot be
// written is named as not installed.
TEST_F(SignedRuns, TheSerialIsWrittenOnlyOnceEveryFileIsIn) {
    Serial = 300;
    Publish(Release);
    WriteText(Install + "/launcher.serial", "200\n");
    // A folder where the new picture goes: the install fails before anything is replaced.
    WriteText(Install + "/gfx/title.png/inside.txt", "in the way");
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    ASSERT_EQ(DialogTexts().size(), 1u);
    EXPECT_NE(DialogTexts()[0].find("could not be installed, the first of them \"gfx/title.png\""), std::string::npos)
        << DialogTexts()[0];
    EXPECT_EQ(ReadText(Install + "/launcher.serial"), "200\n");

    // Once nothing is in the way the same update goes in, and its serial with it.
    fs::remove_all(Install + "/gfx/title.png");
    platform::headless::ClearDialogs();
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_EQ(DialogTexts(),
              std::vector<std::string>{"The latest version of Quellar is installed. Do you want start Quellar?"});
    EXPECT_EQ(ReadText(Install + "/launcher.serial"), "300\n");
    EXPECT_EQ(fs::status(Install + "/launcher.serial").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    // Every file in, but a folder where the serial goes: that is said.
    fs::remove(Install + "/launcher.serial");
    fs::create_directories(Install + "/launcher.serial");
    platform::headless::ClearDialogs();
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    ASSERT_EQ(DialogTexts().size(), 1u);
    EXPECT_NE(DialogTexts()[0].find("could not be installed, the first of them \"launcher.serial\""), std::string::npos)
        << DialogTexts()[0];
}

// An installation that already matches a newer update than the one it installed takes that
// update's serial when a run that can write it verifies it: the check run finds nothing to offer
// and records the serial all the same. A release signed before it, withdrawn and served again,
// is then refused by both runs, though nothing of the newer one was ever installed.
TEST_F(SignedRuns, AMatchedNewerUpdateIsRecordedAndAnOlderOneServedLaterRefused) {
    for (const auto& [name, content] : Release) WriteText(Install + "/" + name, content);
    WriteText(Install + "/launcher.serial", "100\n");
    Serial = 300;
    Publish(Release);
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{"Sorry, no updates available. Do you want to (re)start Quellar"});
    EXPECT_EQ(ReadText(Install + "/launcher.serial"), "300\n");
    const auto installed = Snapshot(Install);

    Serial = 200;
    Publish({{"quellar", "game data, withdrawn"}, {"readme.txt", "same in both versions"}});
    platform::headless::ClearDialogs();
    platform::headless::ScriptDialogAnswers({true});
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{NotVerifiedQuestion});
    platform::headless::ClearDialogs();
    platform::headless::ScriptDialogAnswers({true});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{NotVerifiedNotice});
    EXPECT_EQ(Snapshot(Install), installed);
    EXPECT_EQ(Requests("quellar"), 0);
}

// The check run hands the install run the serial it verified, and the install run takes no update
// older than that one, whatever is installed: an attacker who serves the check run the newest
// update and the install run an older one installs nothing. An install run started without it (by
// an older check run) is bound by the installed serial only.
TEST_F(SignedRuns, TheInstallRunTakesNoUpdateOlderThanTheCheckRunVerified) {
    Serial = 300;
    Publish(Release);
    platform::headless::ScriptDialogAnswers({true});
    EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
    const auto starts = platform::headless::RecordedProcessStarts();
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(starts[0].Args, (std::vector<std::string>{"1", "300"}));

    Serial = 200;
    Publish({{"quellar", "game data, withdrawn"}, {"readme.txt", "same in both versions"}});
    const auto installed = Snapshot(Install);
    platform::headless::ClearDialogs();
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([&] { LauncherMain(starts[0].Args); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{NotVerifiedNotice});
    EXPECT_EQ(Snapshot(Install), installed);

    for (const std::vector<std::string>& args : {std::vector<std::string>{"1"}, {"1", "three hundred"}}) {
        platform::headless::ClearDialogs();
        platform::headless::ScriptDialogAnswers({false});
        EXPECT_EQ(RunToEnd([&] { LauncherMain(args); }), 0);
        EXPECT_EQ(DialogTexts(), std::vector<std::string>{LatestVersionQuestion});
        EXPECT_EQ(ReadText(Install + "/quellar"), "game data, withdrawn");
        EXPECT_EQ(ReadText(Install + "/launcher.serial"), "200\n");
        fs::remove(Install + "/launcher.serial");
    }
}

// One install run per installation at a time: while another holds the installation, an install
// run fetches nothing, installs nothing and says so; once it is let go, the update goes in, and
// the run lets go of the installation in turn.
TEST_F(SignedRuns, AnInstallRunWhileAnotherHoldsTheInstallationSaysSoAndInstallsNothing) {
    const auto installed = Snapshot(Install);
    {
        const platform::LockFile other = platform::Folder::Open(Install).TakeLockFile(kLockFileName);
        ASSERT_TRUE(other.Taken());
        platform::headless::ScriptDialogAnswers({true});
        EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
        EXPECT_EQ(DialogTexts(),
                  std::vector<std::string>{"An update of Quellar is already running. Nothing was installed."});
        EXPECT_TRUE(RequestedPaths().empty());
        EXPECT_EQ(Snapshot(Install), installed);
        EXPECT_TRUE(platform::headless::RecordedProcessStarts().empty());
    }
    platform::headless::ClearDialogs();
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{LatestVersionQuestion});
    for (const auto& [name, content] : Release) EXPECT_EQ(ReadText(Install + "/" + name), content) << name;
    EXPECT_TRUE(platform::Folder::Open(Install).TakeLockFile(kLockFileName).Taken());
}

// An install that verified an older update (200) while another run put in a newer one (300) reads
// the installed serial again under the installation's lock before it replaces anything: it
// replaces nothing, and the newer files and serial stay.
TEST_F(SignedRuns, AnInstallOvertakenByANewerOneReplacesNothing) {
    LauncherDrawingEnabled = false;
    WriteText(Install + "/launcher.serial", "100\n");
    Serial = 200;
    Publish(
        {{"quellar", "game data, withdrawn"}, {"gfx/title.png", "old title"}, {"readme.txt", "same in both versions"}});
    auto slow = ReadyManager();
    ASSERT_TRUE(slow);
    ASSERT_EQ(slow->Downloading(), 0);

    Serial = 300;
    Publish(Release);
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    ASSERT_EQ(ReadText(Install + "/launcher.serial"), "300\n");
    const auto installed = Snapshot(Install);

    slow->InstallUpdates();
    EXPECT_TRUE(slow->SerialOvertaken);
    EXPECT_EQ(Snapshot(Install), installed);
    for (const auto& [name, content] : Release) EXPECT_EQ(ReadText(Install + "/" + name), content) << name;
}

// An install run that verified an update (200) while another run, one that could not take the
// installation's lock, put in a newer one (300) during its downloads says that its update could
// not be verified, never that the latest version is installed; nothing of it is installed.
TEST_F(SignedRuns, AnInstallRunOvertakenWhileItDownloadsSaysNotVerified) {
    WriteText(Install + "/launcher.serial", "100\n");
    Serial = 200;
    Publish(Release);
    // The title picture comes slowly; once it has begun, the newer serial goes in.
    const std::string title = ServerPath() + "/gfx/title.png";
    Server->Slow(title, ReadText(Root / "server0/gfx/title.png"), 4, 40);
    std::thread other([&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Server->BytesSent(title) == 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        WriteText(Install + "/launcher.serial", "300\n");
    });
    platform::headless::ScriptDialogAnswers({true});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    other.join();
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{NotVerifiedNotice});
    EXPECT_EQ(ReadText(Install + "/quellar"), "game data, version 1");
    EXPECT_FALSE(fs::exists(Install + "/gfx/title.png"));
    EXPECT_EQ(ReadText(Install + "/launcher.serial"), "300\n");
    EXPECT_TRUE(platform::headless::RecordedProcessStarts().empty());
}

// A check run that can write the installation and finds it matching the update it verified records
// that serial, under the installation's lock, but never over a higher one that an install run put
// in after the verification.
TEST_F(SignedRuns, ACheckRunRecordsItsSerialOnlyOverALowerOne) {
    for (const auto& [name, content] : Release) WriteText(Install + "/" + name, content);
    Serial = 200;
    Publish(Release);
    for (const auto& [meanwhile, recorded] : std::vector<std::pair<std::string, std::string>>{
             {"", "200\n"}, {"100\n", "200\n"}, {"200\n", "200\n"}, {"300\n", "300\n"}}) {
        SCOPED_TRACE(meanwhile);
        WriteText(Install + "/launcher.serial", "100\n");
        auto manager = New<TDownloadManager>();
        manager->LocalINI();
        ASSERT_TRUE(manager->DownloadFilelist());
        ASSERT_TRUE(manager->VerifyFilelist());
        if (meanwhile.empty())
            fs::remove(Install + "/launcher.serial");
        else
            WriteText(Install + "/launcher.serial", meanwhile);
        manager->KeepVerifiedSerial(true);
        EXPECT_EQ(ReadText(Install + "/launcher.serial"), recorded);
    }
    // Nor while an install run holds the installation.
    WriteText(Install + "/launcher.serial", "100\n");
    auto manager = New<TDownloadManager>();
    manager->LocalINI();
    ASSERT_TRUE(manager->DownloadFilelist() && manager->VerifyFilelist());
    const platform::LockFile installing = platform::Folder::Open(Install).TakeLockFile(kLockFileName);
    ASSERT_TRUE(installing.Taken());
    manager->KeepVerifiedSerial(true);
    EXPECT_EQ(ReadText(Install + "/launcher.serial"), "100\n");
}

// ---- launcher.sig's passes --------------------------------------------------------------------

// launcher.sig that never arrives whole is tried as often as a file is, and then said to be a
// download that failed (to be tried again later), not a forgery; no listed file is fetched.
TEST_F(SignedRuns, ASignatureThatNeverArrivesIsTriedEveryPassAndSaidNotDownloaded) {
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
    };
    const std::vector<Case> cases = {
        {"no launcher.sig", [&] { Server->Status(ServerPath() + "/launcher.sig", 404); }},
        {"launcher.sig cut short by the server",
         [&] {
             Server->Truncated(ServerPath() + "/launcher.sig", Signature.substr(0, Signature.size() / 2),
                               Signature.size());
         }},
        {"launcher.sig beyond 8 MB, its length stated",
         [&] { Server->Oversized(ServerPath() + "/launcher.sig", kMaxUpdateSignatureSize + 1, true); }},
        {"launcher.sig beyond 8 MB, its length not stated",
         [&] { Server->Oversized(ServerPath() + "/launcher.sig", kMaxUpdateSignatureSize + 1, false); }},
        {"a signed launcher.sig padded beyond 8 MB",
         [&] { ServeSignature(Signature + std::string(kMaxUpdateSignatureSize, '\n')); }},
    };
    LauncherMaxPasses = 3;
    LauncherDrawingEnabled = false;
    const auto installed = Snapshot(Install);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange();
        // The install run: a notice, nothing installed, nothing started.
        platform::headless::ClearDialogs();
        platform::headless::ClearProcessStarts();
        platform::headless::ScriptDialogAnswers({true});
        int signatures = Requests("launcher.sig");
        EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
        EXPECT_EQ(Requests("launcher.sig"), signatures + 3);
        EXPECT_EQ(DialogTexts(), std::vector<std::string>{"The update of Quellar could not be downloaded completely. "
                                                          "Nothing was installed; please try again later."});
        ASSERT_EQ(platform::headless::RecordedDialogs().size(), 1u);
        EXPECT_FALSE(platform::headless::RecordedDialogs()[0].Question);
        EXPECT_TRUE(platform::headless::RecordedProcessStarts().empty());
        EXPECT_EQ(Snapshot(Install), installed);

        // The check run: the same word, and the game offered.
        platform::headless::ClearDialogs();
        platform::headless::ScriptDialogAnswers({true});
        signatures = Requests("launcher.sig");
        EXPECT_EQ(RunToEnd([] { LauncherMain({}); }), 0);
        EXPECT_EQ(Requests("launcher.sig"), signatures + 3);
        EXPECT_EQ(DialogTexts(), std::vector<std::string>{"The update of Quellar could not be downloaded completely. "
                                                          "Do you want to (re)start Quellar"});
        ASSERT_EQ(platform::headless::RecordedProcessStarts().size(), 1u);
        EXPECT_EQ(platform::headless::RecordedProcessStarts()[0].Path, platform::FixPath(Install + "/quellar"));
        EXPECT_TRUE(OnlyTheListAndSignatureRequested());
    }
    // One that arrived and does not hold is not fetched again.
    ThrowawayKey other;
    ServeSignature(SignatureFor(List, &other.Secret));
    platform::headless::ClearDialogs();
    const int signatures = Requests("launcher.sig");
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    EXPECT_EQ(Requests("launcher.sig"), signatures + 1);
    EXPECT_EQ(DialogTexts(), std::vector<std::string>{NotVerifiedNotice});
}

// A server that fails launcher.sig once (here: says nothing until the run gives up waiting) and then
// serves it: the next pass brings it, and the update installs.
TEST_F(SignedRuns, ASignatureThatArrivesOnALaterPassIsTaken) {
    Server->Stall(ServerPath() + "/launcher.sig");
    const platform::NetLimits saved = platform::GetNetLimits();
    platform::NetLimits limits = saved;
    limits.IdleMs = 1000;
    platform::SetNetLimits(limits);
    LauncherDrawingEnabled = false;
    // Once the first request has come, the server has launcher.sig; the run is still waiting on the
    // first connection then.
    std::atomic<bool> stop{false};
    std::thread serveLater([&] {
        while (!stop && Requests("launcher.sig") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ServeSignature(Signature);
    });
    platform::headless::ScriptDialogAnswers({false});
    EXPECT_EQ(RunToEnd([] { LauncherMain({"1"}); }), 0);
    stop = true;
    serveLater.join();
    platform::SetNetLimits(saved);

    EXPECT_EQ(Requests("launcher.sig"), 2);
    for (const auto& [name, content] : Release) EXPECT_EQ(ReadText(Install + "/" + name), content) << name;
    EXPECT_EQ(DialogTexts(),
              std::vector<std::string>{"The latest version of Quellar is installed. Do you want start Quellar?"});
}

// While the run waits for launcher.sig, the window's close request still ends it at once.
TEST_F(SignedRuns, ACloseRequestWhileLauncherSigIsAwaitedEndsTheRun) {
    Server->Stall(ServerPath() + "/launcher.sig");
    const platform::NetLimits saved = platform::GetNetLimits();
    platform::NetLimits limits = saved;
    limits.IdleMs = 15000;  // what the silence alone would cost
    platform::SetNetLimits(limits);
    auto manager = New<ClosingManager>();
    manager->LocalINI();
    ASSERT_TRUE(manager->DownloadFilelist());
    const auto start = std::chrono::steady_clock::now();
    manager->CloseAt = start + std::chrono::milliseconds(200);

    // Ended by the close (the program's end), not by the wait running out (a return).
    EXPECT_EQ(RunToEnd([&] { manager->VerifyFilelist(); }), 0);
    platform::SetNetLimits(saved);
    EXPECT_EQ(Requests("launcher.sig"), 1);
}

}  // namespace
