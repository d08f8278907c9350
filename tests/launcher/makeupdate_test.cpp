// The makeupdate program as a maintainer runs it: keygen makes a private key once and prints the
// public key; --key signs the update folder with it; without --key no signature is written, and
// the program says so.
#include "tests/launcher/update_fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace launchertest;

namespace {

struct Outcome {
    int Status = -1;
    std::string Out, Err;
};

// Runs makeupdate (beside the installation folder's build) with the arguments, quoted.
Outcome MakeUpdate(const testsupport::TempDir& dir, const std::vector<std::string>& args) {
    const char* dist = std::getenv("QUELLAR_DIST_DIR");
    std::string command = "'" + std::string(dist ? dist : "dist") + "/../bin/makeupdate'";
    for (const auto& arg : args) command += " '" + arg + "'";
    command += " >'" + dir / "stdout.txt" + "' 2>'" + dir / "stderr.txt" + "'";
    Outcome run;
    const int status = std::system(command.c_str());
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadText(dir / "stdout.txt");
    run.Err = ReadText(dir / "stderr.txt");
    return run;
}

TEST(MakeUpdateProgram, KeygenThenSignedAndUnsignedFolders) {
    testsupport::TempDir dir;
    const std::string secret = dir / "keys/secret.key";
    fs::create_directories(dir / "keys");

    Outcome keygen = MakeUpdate(dir, {"keygen", secret});
    ASSERT_EQ(keygen.Status, 0) << keygen.Err;
    ASSERT_EQ(keygen.Out.size(), 65u) << keygen.Out;  // the public key in hex, alone on its line
    auto publicKey = PublicKeyFromHex(keygen.Out);
    ASSERT_TRUE(publicKey);
    EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(keygen.Err.find("QUELLAR_UPDATE_PUBLIC_KEY"), std::string::npos);
    std::string error;
    auto secretKey = ReadSecretKeyFile(secret, error);
    ASSERT_TRUE(secretKey) << error;
    EXPECT_EQ(platform::PublicKeyOf(*secretKey), publicKey);

    // A second keygen never replaces the key.
    const std::string kept = ReadText(secret);
    Outcome again = MakeUpdate(dir, {"keygen", secret});
    EXPECT_EQ(again.Status, 1);
    EXPECT_EQ(ReadText(secret), kept);

    WriteText(dir / "dist/quellar", "game");
    WriteText(dir / "dist/gfx/a.png", "picture");
    Outcome sign = MakeUpdate(dir, {"--key", secret, dir / "dist", dir / "out/updates"});
    ASSERT_EQ(sign.Status, 0) << sign.Err;
    EXPECT_NE(sign.Out.find(keygen.Out.substr(0, 64)), std::string::npos) << sign.Out;
    const std::string list = ReadText(dir / "out/updates/launcher.dat");
    const std::string signature = ReadText(dir / "out/updates/launcher.sig");
    EXPECT_TRUE(VerifyUpdateSignature(reinterpret_cast<const std::uint8_t*>(signature.data()), signature.size(),
                                      platform::Bank(list.begin(), list.end()), {"gfx/a.png", "quellar"}, *publicKey));

    Outcome plain = MakeUpdate(dir, {dir / "dist", dir / "out/updates"});
    EXPECT_EQ(plain.Status, 0) << plain.Err;
    EXPECT_NE(plain.Err.find("no launcher.sig"), std::string::npos) << plain.Err;
    EXPECT_EQ(ReadText(dir / "out/updates/launcher.dat"), list);
    EXPECT_FALSE(fs::exists(dir / "out/updates/launcher.sig"));

    // A key file that is none: nothing is written.
    WriteText(dir / "keys/bad.key", "not a key\n");
    Outcome bad = MakeUpdate(dir, {"--key", dir / "keys/bad.key", dir / "dist", dir / "out/other"});
    EXPECT_EQ(bad.Status, 1);
    EXPECT_FALSE(fs::exists(dir / "out/other"));
    EXPECT_EQ(MakeUpdate(dir, {"keygen"}).Status, 2);
}

// --serial names the update's serial; without it the signing time in seconds is signed. A serial
// that is no plain decimal of at most 19 digits, or one given without a key, writes nothing.
TEST(MakeUpdateProgram, TheSerialIsTheOneGivenOrTheSigningTime) {
    testsupport::TempDir dir;
    const std::string secret = dir / "secret.key";
    ASSERT_EQ(MakeUpdate(dir, {"keygen", secret}).Status, 0);
    WriteText(dir / "dist/quellar", "game");
    WriteText(dir / "dist/launcher.serial", "7\n");  // an installation's own serial is never listed,
    WriteText(dir / "dist/launcher.lock", "");       // nor its lock file
    auto signedSerial = [&](const std::string& folder) {
        const std::string text = ReadText(folder + "/launcher.sig");
        auto read = ReadUpdateSignature(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        return read ? std::optional<std::uint64_t>(read->Serial) : std::nullopt;
    };

    Outcome given = MakeUpdate(dir, {"--key", secret, "--serial", "42", dir / "dist", dir / "given"});
    ASSERT_EQ(given.Status, 0) << given.Err;
    EXPECT_EQ(signedSerial(dir / "given"), 42u);
    EXPECT_NE(given.Out.find("serial 42"), std::string::npos) << given.Out;
    EXPECT_EQ(ListedNames(LoadTextList(dir / "given/launcher.dat")), std::vector<std::string>{"quellar"});

    const auto now = [] {
        return std::uint64_t(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    const std::uint64_t before = now();
    Outcome timed = MakeUpdate(dir, {"--key", secret, dir / "dist", dir / "timed"});
    const std::uint64_t after = now();
    ASSERT_EQ(timed.Status, 0) << timed.Err;
    auto serial = signedSerial(dir / "timed");
    ASSERT_TRUE(serial);
    EXPECT_GE(*serial, before);
    EXPECT_LE(*serial, after);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--key", secret, "--serial", "-1", dir / "dist", dir / "bad"},
          {"--key", secret, "--serial", "10000000000000000000", dir / "dist", dir / "bad"},
          {"--key", secret, "--serial", "042", dir / "dist", dir / "bad"},
          {"--key", secret, "--serial", "", dir / "dist", dir / "bad"},
          {"--serial", "42", dir / "dist", dir / "bad"}}) {
        std::string line;
        for (const std::string& arg : args) line += " '" + arg + "'";
        SCOPED_TRACE(line);
        EXPECT_EQ(MakeUpdate(dir, args).Status, 2);
        EXPECT_FALSE(fs::exists(dir / "bad"));
    }
}

}  // namespace
