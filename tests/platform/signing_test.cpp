// Digests and signatures: published test vectors (SHA-256 of "" and "abc", the first Ed25519
// vector of RFC 8032), fresh key pairs, and the private file a secret key is written to.
#include "platform/signing.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <string>

using namespace platform;

namespace {

// Reads N bytes, each from two hex digits in turn; for example "ab" gives 171. A string shorter
// than 2N digits makes substr or stoi throw, which fails the test rather than leaving zero bytes.
template <std::size_t N>
std::array<std::uint8_t, N> FromHex(const std::string& hex) {
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) bytes[i] = std::uint8_t(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return bytes;
}

TEST(Signing, Sha256OfTheStandardVectors) {
    EXPECT_EQ(Sha256("", 0), FromHex<32>("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(Sha256("abc", 3), FromHex<32>("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

TEST(Signing, Ed25519OfTheFirstVectorOfRfc8032) {
    const auto seed = FromHex<32>("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    const auto publicKey = FromHex<32>("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const auto expected = FromHex<64>(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe"
        "24655141438e7a100b");
    // The secret key is built as the 32-byte seed followed by the 32-byte public key, the layout
    // PublicKeyOf checks further down.
    SigningSecretKey secretKey;
    std::copy(seed.begin(), seed.end(), secretKey.Bytes.begin());
    std::copy(publicKey.begin(), publicKey.end(), secretKey.Bytes.begin() + 32);

    // PublicKeyOf gives nothing for a key it refuses, so it is asserted before it is dereferenced.
    ASSERT_TRUE(PublicKeyOf(secretKey));
    EXPECT_EQ(*PublicKeyOf(secretKey), publicKey);
    EXPECT_EQ(Sign("", 0, secretKey), expected);
    EXPECT_TRUE(VerifySignature(expected, "", 0, publicKey));
    // The same signature over one different byte of message must not verify.
    EXPECT_FALSE(VerifySignature(expected, "x", 1, publicKey));

    // A secret key whose public half was damaged is no key.
    secretKey.Bytes[40] ^= 1;
    EXPECT_FALSE(PublicKeyOf(secretKey));
}

TEST(Signing, FreshKeysSignAndOnlyTheirSignaturesOfTheSameBytesHold) {
    SigningPublicKey first{}, second{};
    SigningSecretKey firstSecret, secondSecret;
    ASSERT_TRUE(MakeSigningKeys(first, firstSecret));
    ASSERT_TRUE(MakeSigningKeys(second, secondSecret));
    // Two fresh pairs must differ, or the cross-check below would prove nothing.
    EXPECT_NE(first, second);
    EXPECT_EQ(*PublicKeyOf(firstSecret), first);

    const std::string message = "quellar,410,4,12\r\n";
    Signature signature = Sign(message.data(), message.size(), firstSecret);
    EXPECT_TRUE(VerifySignature(signature, message.data(), message.size(), first));
    EXPECT_FALSE(VerifySignature(signature, message.data(), message.size(), second));
    // Dropping the final '\n' changes the signed bytes, so the signature no longer holds.
    EXPECT_FALSE(VerifySignature(signature, message.data(), message.size() - 1, first));
    // Flipping one bit of byte 10 of the signature must break it.
    signature[10] ^= 0x20;
    EXPECT_FALSE(VerifySignature(signature, message.data(), message.size(), first));
}

TEST(Signing, ANewPrivateFileIsOnlyTheOwnersAndNeverReplacesAnything) {
    testsupport::TempDir dir;
    const std::string path = dir / "secret";
    // With umask 0, any group or other bits would come from WriteNewPrivateFile itself. The umask
    // is put back before the first ASSERT, so a failure cannot leave later tests running under
    // umask 0.
    const mode_t saved = ::umask(0);  // even a permissive umask gives 0600
    const bool written = WriteNewPrivateFile(path, "key", 3);
    ::umask(saved);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The 07777 mask drops the file-type bits and keeps the permission, setuid, setgid and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // An existing file, a link (even one that leads nowhere) and a folder stay as they are.
    EXPECT_FALSE(WriteNewPrivateFile(path, "other", 5));
    auto kept = ReadWholeFile(path, 100);
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::string(kept->begin(), kept->end()), "key");
    std::filesystem::create_symlink(dir / "nowhere", dir / "link");
    EXPECT_FALSE(WriteNewPrivateFile(dir / "link", "key", 3));
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    EXPECT_FALSE(WriteNewPrivateFile(dir.Path().string(), "key", 3));
    // A missing parent folder is not created; the write just fails.
    EXPECT_FALSE(WriteNewPrivateFile(dir / "missing/secret", "key", 3));
}

}  // namespace
