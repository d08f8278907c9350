/*
 * Tests the packed-file container, which is a 20-byte magic, two flag bytes and a payload that is
 * scrambled with a key when either flag byte is 'e'. It also tests the zlib-backed compressed
 * banks and a few small bank helpers. Layout tests build the expected bytes by hand with Magic and
 * Concat, while file tests write raw bytes through WriteFile into a TempDir and read them back
 * with the game's own loaders. The password position and ResourcePassword are shared global state,
 * so the tests that use them reset or clear them.
 */
#include "framework/files/container.h"
#include "framework/media/resource_loaders.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// The magic is the first 20 bytes of kPackedFileMagic. A packed bank is these bytes, two flag
// bytes and then the payload, so 22 bytes is the header alone.
Bank Magic() { return Bank(kPackedFileMagic, kPackedFileMagic + 20); }

// a is taken by value, so nested calls can build magic + flags + payload from temporaries without
// touching a caller's bank.
Bank Concat(Bank a, const Bank& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// EXPECT rather than ASSERT means a failed save is reported but the path is still returned, and
// the read that follows then fails on its own.
std::string WriteFile(const testsupport::TempDir& dir, const std::string& name, const Bank& bytes) {
    std::string path = dir / name;
    EXPECT_TRUE(SaveBank(bytes, path));
    return path;
}

}  // namespace

TEST(Container, PackedFilesHaveTheGoldenLayout) {
    Bank data{0, 200, 255, 10, 1};
    // Empty flags are written as two spaces, and spaces leave the payload as it is, so only the
    // 22-byte header is added.
    BankPtr plain = MakePackedBank(data, "", "Hq3");
    EXPECT_EQ(*plain, Concat(Concat(Magic(), {' ', ' '}), data));
    // Key bytes 'H' 72, 'q' 113, '3' 51; byte 3 takes key byte 0 again; sums past 255 wrap alone.
    BankPtr scrambled = MakePackedBank(data, "e", "Hq3");
    // One sum checked by hand: 200 + 113 = 313, and 313 - 256 = 57.
    EXPECT_EQ(*scrambled, Concat(Concat(Magic(), {'e', ' '}), {72, 57, 50, 82, 114}));
    EXPECT_EQ(*UnwrapPackedBank(scrambled, "Hq3"), data);
    // Flag characters past the second are dropped, so "xyz" writes 'x', 'y', and with no 'e' the
    // data stays plain.
    EXPECT_EQ(*MakePackedBank(data, "xyz", "k"), Concat(Concat(Magic(), {'x', 'y'}), data)) << "only two flag bytes";
}

// Each row says whether MakePackedBank returns a bank for the flags. PackFileInPlace must agree:
// it leaves the file untouched on a refusal and otherwise writes exactly the packed bytes.
TEST(Container, WhatTheWriterWritesTheReaderReadsBack) {
    testsupport::TempDir dir;
    const Bank data{0, 200, 255, 10, 1};
    struct Case {
        const char* Flags;
        Bank Source;
        bool Written;
    } cases[] = {
        // clang-format off
        {"", data, true},   {"e", data, true},     {" e", data, true},    {"ee", data, true},
        {"xy", data, true}, {"xyz", data, true},   {"xE", data, true},    {"e  e", data, true},
        {"xye", data, false},   // would scramble a payload no flag byte marks
        {"  e", data, false},
        {"", {}, false},        // 22 bytes read back as plain data
        {"e", {}, false},
        // clang-format on
    };
    // The same name "f" is rewritten for every case, so each iteration starts from the unpacked
    // source.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("flags '") + c.Flags + "', " + std::to_string(c.Source.size()) + " bytes");
        BankPtr packed = MakePackedBank(c.Source, c.Flags, "Hq3");
        // A null bank is how a refusal shows. On a mismatch, ASSERT ends the whole test rather
        // than just this case.
        ASSERT_EQ(bool(packed), c.Written);
        std::string path = WriteFile(dir, "f", c.Source);
        PackFileInPlace(path, c.Flags, "Hq3");
        if (!packed) {
            EXPECT_EQ(*LoadBank(path), c.Source) << "a refused packing leaves the file alone";
            continue;
        }
        EXPECT_EQ(*LoadBank(path), *packed);
        // Reading back with the same key must undo both the header and any scrambling.
        BankPtr read = ReadPackedFile(path, "Hq3");
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, c.Source);
    }
}

// Files are written raw rather than through the packer, so the reader's own decisions are what get
// tested: the length, the magic and which flag bytes count.
TEST(Container, ReadPackedFileUnwrapsOnlyRealContainers) {
    testsupport::TempDir dir;
    const std::string key = "Hq3vRk9W";
    Bank payload{'p', 'n', 'g', 0, 255};
    struct Case {
        const char* Name;
        Bank File;
        Bank Expected;
    } cases[] = {
        {"plain", payload, payload},
        {"22 bytes with the magic is plain data", Concat(Magic(), {'e', 'e'}), Concat(Magic(), {'e', 'e'})},
        {"23 bytes has a 1-byte payload", Concat(Magic(), {' ', ' ', 7}), {7}},
        {"spaces leave the payload alone", Concat(Magic(), Concat({' ', ' '}, payload)), payload},
        {"e in the second flag unscrambles", *MakePackedBank(payload, " e", key), payload},
        {"e in the first flag unscrambles", *MakePackedBank(payload, "e", key), payload},
        {"other flags do not", Concat(Magic(), Concat({'x', 'E'}, payload)), payload},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BankPtr read = ReadPackedFile(WriteFile(dir, "f", c.File), key);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, c.Expected);
    }
    // A damaged magic is no container: the bytes come back as they are.
    Bank corrupt = *MakePackedBank(payload, "e", key);
    // Byte 5 lies inside the 20-byte magic, so flipping one bit turns the file into plain data for
    // ReadPackedFile and IsPackedFile alike.
    corrupt[5] ^= 1;
    EXPECT_EQ(*ReadPackedFile(WriteFile(dir, "corrupt", corrupt), key), corrupt);
    EXPECT_EQ(IsPackedFile(dir / "corrupt"), 0);
    // A wrong key gives wrong bytes, not a failure.
    EXPECT_NE(*ReadPackedFile(WriteFile(dir, "wrong", *MakePackedBank(payload, "e", key)), "other"), payload);
    // A missing path and a directory both give a null bank rather than bytes.
    EXPECT_FALSE(ReadPackedFile(dir / "missing", key));
    EXPECT_FALSE(ReadPackedFile(dir.Path().string(), key));
}

TEST(Container, ScramblingIsItsOwnExactInverseForAnyKey) {
    Bank all(600);
    // Byte i is i*37+11 cut to 8 bits. For example, i = 7 gives 270, which is stored as 14.
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = std::uint8_t(i * 37 + 11);
    // The keys include bytes above 127 and one longer than a short payload. Each must change the
    // data and then restore it exactly.
    for (const std::string key : {"a", "Hq3vRk9W", "\xff\xfe", "a much longer key than the data is"}) {
        Bank bank = all;
        ScrambleBank(bank, key);
        EXPECT_NE(bank, all);
        UnscrambleBank(bank, key);
        EXPECT_EQ(bank, all) << key;
    }
    Bank unchanged = all;
    ScrambleBank(unchanged, "");
    UnscrambleBank(unchanged, "");
    EXPECT_EQ(unchanged, all) << "an empty key changes nothing";
    // An empty key gives a null bank, not an empty one.
    EXPECT_FALSE(PasswordBank(""));
    EXPECT_EQ(*PasswordBank("Ab"), (Bank{'A', 'b'}));
}

TEST(Container, NextPasswordCharWalksTheKeyAndWraps) {
    // NextPasswordChar keeps its position between calls, so it is reset first; otherwise earlier
    // calls would shift where the walk starts.
    ResetPasswordPosition();
    std::string seen;
    // Seven calls over a three-character key read positions 0, 1, 2 and then wrap to 0, 1, 2, 0.
    for (int i = 0; i < 7; ++i) seen.push_back(char(NextPasswordChar("abc")));
    EXPECT_EQ(seen, "abcabca");
}

TEST(Container, PackAndUnpackInPlace) {
    testsupport::TempDir dir;
    Bank data{1, 2, 3, 4};
    std::string path = WriteFile(dir, "levels", data);
    // The 'e' flag scrambles with "key", and IsPackedFile reports 1 for the result.
    PackFileInPlace(path, "e", "key");
    EXPECT_EQ(IsPackedFile(path), 1);
    Bank packed = *LoadBank(path);
    // An already packed file must not be wrapped a second time.
    PackFileInPlace(path, "e", "key");
    EXPECT_EQ(*LoadBank(path), packed) << "a packed file is left alone";
    // Only the key is passed; the flags come from the file's own header.
    UnpackFileInPlace(path, "key");
    EXPECT_EQ(*LoadBank(path), data);
    // MakePackedFile reads the file and returns the packed bank without writing it back.
    EXPECT_EQ(*MakePackedFile(path, "", ""), Concat(Concat(Magic(), {' ', ' '}), data));
    EXPECT_FALSE(MakePackedFile(dir / "missing", "", ""));
}

TEST(Container, TheResourcePasswordStartsEmptyAndHasOneDefault) {
    // ResourcePassword is global. The test sets it and clears it again so later tests find it
    // empty.
    EXPECT_TRUE(ResourcePassword.empty());
    EXPECT_EQ(DefaultResourcePassword().size(), 8u);
    testsupport::TempDir dir;
    Bank data{9, 8, 7};
    std::string path = WriteFile(dir, "r", *MakePackedBank(data, "e", DefaultResourcePassword()));
    ResourcePassword = DefaultResourcePassword();
    // ReadResource unwraps with ResourcePassword, so with the default set it returns the original
    // three bytes.
    EXPECT_EQ(*ReadResource(path), data);
    ResourcePassword.clear();
    EXPECT_EQ(*LoadResourceBank(path), *LoadBank(path)) << "the bank loader does no unwrapping";
}

TEST(CompressedBank, RoundTripAndGoldenHeader) {
    Bank data(5000);
    // A pattern that repeats every 13 bytes compresses well, and the size check below relies on
    // that.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i % 13);
    BankPtr packed = CompressBank(data, 9);
    ASSERT_TRUE(packed);
    // The first four bytes hold the uncompressed length, 5000 here.
    EXPECT_EQ(platform::PeekInt(*packed, 0), 5000);
    EXPECT_EQ((*packed)[4], 0x78) << "a zlib stream follows";
    EXPECT_LT(packed->size(), data.size());
    EXPECT_EQ(*UncompressBank(*packed), data);

    // Empty input still gets a length of 0 and a zlib stream. The result is therefore longer than
    // four bytes and uncompresses to an empty bank.
    BankPtr empty = CompressBank(Bank{}, 6);
    ASSERT_TRUE(empty);
    EXPECT_EQ(platform::PeekInt(*empty, 0), 0);
    EXPECT_GT(empty->size(), 4u);
    BankPtr back = UncompressBank(*empty);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->empty());
}

TEST(CompressedBank, WrongHugeOrShortInputGivesNoBank) {
    Bank data(1000, 'q');
    Bank packed = *CompressBank(data, 6);
    // Each copy differs from the valid bank only in its stated length, so each check below tests
    // that header alone.
    auto withLength = [&](std::uint32_t n) {
        Bank b = packed;
        platform::PokeInt(b, 0, std::int32_t(n));
        return b;
    };
    // A stated length that differs from the stream's real output in either direction gives no
    // bank.
    EXPECT_FALSE(UncompressBank(withLength(999))) << "the stream gives more than stated";
    EXPECT_FALSE(UncompressBank(withLength(1001))) << "the stream gives less than stated";
    EXPECT_FALSE(UncompressBank(withLength(0xFFFFFFFF))) << "refused before allocating";
    // The stated length is checked against kMaxUncompressedSize, and one byte over it is refused.
    EXPECT_FALSE(UncompressBank(withLength(std::uint32_t(kMaxUncompressedSize) + 1)));
    // Dropping the last three bytes cuts the zlib stream short.
    Bank truncated(packed.begin(), packed.end() - 3);
    EXPECT_FALSE(UncompressBank(truncated));
    // After its first four bytes this text is not a zlib stream.
    Bank html{'<', 'h', 't', 'm', 'l', '>', ' ', 'n', 'o', 't', ' ', 'f', 'o', 'u', 'n', 'd'};
    EXPECT_FALSE(UncompressBank(html));
    // Three bytes cannot hold the four-byte length.
    EXPECT_FALSE(UncompressBank(Bank{1, 0, 0}));
    EXPECT_FALSE(UncompressBank(BankPtr{}));
}

TEST(BankUtilities, SumsAppendAndText) {
    // Bytes are summed as unsigned values: 255 + 255 = 510.
    EXPECT_EQ(BankSum(Bank{255, 255}), 510);
    EXPECT_EQ(BankSum(BankPtr{}), 0);
    // 255 * 16843010 = 4294967550 = 2^32 + 254, so the int result is 254. The bank itself takes
    // about 16 MB.
    Bank big(16843010, 255);  // 255 * 16843010 passes 2^32 once
    EXPECT_EQ(BankSum(big), int(std::uint32_t(255u * 16843010u)));
    Bank a{1, 2};
    Bank b{3};
    // The second argument is the destination: a's bytes are appended after b's.
    AppendBank(a, b);
    EXPECT_EQ(b, (Bank{3, 1, 2}));
    // Appending a bank to itself doubles it once.
    AppendBank(b, b);
    EXPECT_EQ(b, (Bank{3, 1, 2, 3, 1, 2}));
    // Each byte becomes one char, including the zero byte and 200 as '\xc8'. That is why the
    // expected string is built with an explicit length of 3.
    EXPECT_EQ(BankToString(Bank{'h', 0, 200}), std::string("h\0\xc8", 3));
    EXPECT_EQ(BankToString(BankPtr{}), "");
}
