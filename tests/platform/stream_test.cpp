/*
 * Exercises the platform's byte streams over in-memory banks and files, the bank peek and poke
 * helpers, exact inflation and the ByteStore. A bank stream writes little-endian numbers and CR LF
 * lines. A file written through WriteStream only replaces the old file when Close is called. Reads
 * resolve a missing relative path by a case-insensitive match. Names prefixed "incbin::" are read
 * from files built into the program.
 */
#include "platform/stream.h"
#include "platform/bank.h"
#include "platform/builtin_files.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

using namespace platform;

namespace {

// Copies a bank's bytes into a string so contents can be compared as text.
std::string Text(const Bank& bank) { return std::string(bank.begin(), bank.end()); }

}  // namespace

TEST(Stream, NumbersAreLittleEndianWithGoldenBytes) {
    auto bank = CreateBank();
    // The second argument true lets writes extend the bank. Without it, as in
    // AFixedBankStreamNeverGrows, the bank keeps its size.
    StreamPtr s = CreateBankStream(bank, true);
    s->WriteByte(0xAB);
    s->WriteShort(0x1234);
    s->WriteInt(-2);
    s->WriteFloat(1.0f);
    s->WriteInt(0x01020304);
    // -2 as a 32-bit two's-complement value is FF FF FF FE, stored low byte first. 1.0f is IEEE
    // 0x3F800000, stored as 00 00 80 3F.
    EXPECT_EQ(*bank, (Bank{0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0x04, 0x03, 0x02, 0x01}));

    EXPECT_EQ(s->Seek(0), 0);
    EXPECT_EQ(s->ReadByte(), 0xAB);
    EXPECT_EQ(s->ReadShort(), 0x1234);
    EXPECT_EQ(s->ReadInt(), -2);
    EXPECT_EQ(s->ReadFloat(), 1.0f);
    EXPECT_EQ(s->ReadInt(), 0x01020304);
    EXPECT_TRUE(s->Eof());
    // Past the end: zeros, never garbage.
    EXPECT_EQ(s->ReadInt(), 0);
    EXPECT_EQ(s->Pos(), 15);
}

TEST(Stream, ReadLineEndsAtLfAndDropsCrWriteLineEndsWithCrLf) {
    auto bank = std::make_shared<Bank>();
    // "two\n" ends at the LF alone. The following "\r\n" is an empty line with its CR dropped.
    // "last" has no line end and is still returned whole.
    for (char c : std::string("one\r\ntwo\n\r\nlast")) bank->push_back(std::uint8_t(c));
    StreamPtr s = CreateBankStream(bank);
    EXPECT_EQ(s->ReadLine(), "one");
    EXPECT_EQ(s->ReadLine(), "two");
    EXPECT_EQ(s->ReadLine(), "");
    EXPECT_EQ(s->ReadLine(), "last");
    EXPECT_TRUE(s->Eof());

    auto out = CreateBank();
    StreamPtr w = CreateBankStream(out, true);
    // WriteLine adds CR LF even after an empty string.
    w->WriteLine("a");
    w->WriteLine("");
    EXPECT_EQ(Text(*out), "a\r\n\r\n");
}

TEST(Stream, AFixedBankStreamNeverGrows) {
    auto bank = CreateBank(3);
    StreamPtr s = CreateBankStream(bank);
    // Only three of the four bytes fit, so WriteInt reports false. The low three bytes (44 33 22)
    // are still written, as the next check shows.
    EXPECT_FALSE(s->WriteInt(0x11223344));
    EXPECT_EQ(bank->size(), 3u);
    EXPECT_EQ(*bank, (Bank{0x44, 0x33, 0x22}));
    // A seek beyond the end is clamped to the bank's size of 3.
    EXPECT_EQ(s->Seek(100), 3);
}

TEST(Stream, FileWritesAreAtomicAndCommittedOnClose) {
    testsupport::TempDir dir;
    std::string path = dir / "settings.ini";
    ASSERT_TRUE(WriteFileAtomic(path, "old", 3));
    StreamPtr w = WriteStream(path);
    ASSERT_TRUE(w);
    // Until Close the new contents are kept elsewhere, so the old file can still be read whole.
    w->WriteLine("new contents");
    // Until the stream is closed the old file is whole and in place.
    EXPECT_EQ(Text(*LoadBank(path)), "old");
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(Text(*LoadBank(path)), "new contents\r\n");
    // Only settings.ini is left, so nothing written on the way to the commit remains.
    EXPECT_EQ(ListFolder(dir.Path().string()).size(), 1u) << "no temporary file stays behind";

    StreamPtr r = ReadStream(path);
    ASSERT_TRUE(r);
    // "new contents" is 12 bytes plus CR LF, giving 14.
    EXPECT_EQ(r->Size(), 14);
    EXPECT_EQ(r->ReadLine(), "new contents");
    EXPECT_TRUE(r->Eof());

    EXPECT_FALSE(WriteStream(dir / "missing/folder/file"));
    EXPECT_FALSE(ReadStream(dir / "nothing"));
    EXPECT_FALSE(ReadStream(dir.Path().string())) << "a folder is no file";
}

TEST(Stream, AMissingRelativePathFallsBackToACaseInsensitiveMatch) {
    testsupport::TempDir dir;
    // The working folder is restored before any ASSERT, so a failure cannot strand later tests
    // inside a folder the TempDir deletes.
    std::string before = CurrentFolder();
    ASSERT_TRUE(MakeFolders(dir / "Gfx/Ships"));
    ASSERT_TRUE(WriteFileAtomic(dir / "Gfx/Ships/Hero.PNG", "png", 3));
    ASSERT_TRUE(ChangeFolder(dir.Path().string()));
    // The resolved path carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(ResolveReadPath("gfx/ships/hero.png"), "Gfx/Ships/Hero.PNG");
    BankPtr bank = LoadBank("GFX/ships/HERO.png");
    // A leading "./" is still resolved through the case-insensitive match.
    StreamPtr s = ReadStream("./gfx/SHIPS/hero.png");
    ChangeFolder(before);
    ASSERT_TRUE(bank);
    EXPECT_EQ(Text(*bank), "png");
    EXPECT_TRUE(s);
    // Absolute paths are taken exactly.
    EXPECT_FALSE(LoadBank(dir / "gfx/ships/hero.png"));
}

TEST(Stream, BuiltinFilesAreCompiledInAndReadOnly) {
    // RegisterBuiltinFiles returns how many files it registered. This test reads three of them.
    EXPECT_GE(RegisterBuiltinFiles(), 3u);
    BankPtr text = LoadBank("incbin::test/builtin.txt");
    ASSERT_TRUE(text);
    // The built-in bytes are kept exactly, with mixed line ends. ReadLine still drops the CR.
    EXPECT_EQ(Text(*text), "first line\r\nsecond\n");
    StreamPtr s = ReadStream("incbin::test/builtin.txt");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ReadLine(), "first line");
    EXPECT_EQ(s->ReadLine(), "second");
    EXPECT_TRUE(s->Eof());

    BankPtr generated = LoadBank("incbin::test/generated.bin");
    ASSERT_TRUE(generated);
    EXPECT_EQ(Text(*generated), "made at build time");
    BankPtr empty = LoadBank("incbin::test/empty.bin");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    EXPECT_FALSE(LoadBank("incbin::test/none"));
    EXPECT_FALSE(LoadBank("incbin::TEST/BUILTIN.TXT")) << "built-in names match exactly";
    // Built-in files cannot be opened for writing.
    EXPECT_FALSE(WriteStream("incbin::test/builtin.txt"));
}

TEST(Bank, PeekAndPokeStayInsideTheBank) {
    Bank bank(6);
    PokeInt(bank, 0, 0x7F000001);
    PokeShort(bank, 4, 0xBEEF);
    // 0x7F000001 is stored as 01 00 00 7F and 0xBEEF as EF BE, low byte first.
    EXPECT_EQ(bank, (Bank{0x01, 0x00, 0x00, 0x7F, 0xEF, 0xBE}));
    EXPECT_EQ(PeekInt(bank, 0), 0x7F000001);
    EXPECT_EQ(PeekShort(bank, 4), 0xBEEF);
    // Offset 3 plus 4 bytes reaches 7, past the 6-byte bank.
    EXPECT_EQ(PeekInt(bank, 3), 0) << "a read crossing the end gives 0";
    PokeInt(bank, 4, -1);
    PokeByte(bank, 6, 9);
    // (2^64 - 2) + 4 wraps to 2, which a bounds check on the sum would pass. The bank must still
    // be unchanged afterwards.
    PokeInt(bank, std::size_t(-2), 1);
    EXPECT_EQ(bank, (Bank{0x01, 0x00, 0x00, 0x7F, 0xEF, 0xBE}));
    PokeFloat(bank, 0, -2.5f);
    // -2.5f is exact in binary, so it must come back bit for bit.
    EXPECT_EQ(PeekFloat(bank, 0), -2.5f);
}

TEST(Bank, SaveBankReplacesAtomicallyAndFailsCleanly) {
    testsupport::TempDir dir;
    Bank data{1, 2, 3};
    EXPECT_TRUE(SaveBank(data, dir / "a.bin"));
    EXPECT_EQ(*LoadBank(dir / "a.bin"), data);
    // A save into a missing folder fails and leaves nothing that can be loaded.
    EXPECT_FALSE(SaveBank(data, dir / "no/such/folder.bin"));
    EXPECT_FALSE(LoadBank(dir / "no/such/folder.bin"));
}

TEST(Bank, InflateExactRefusesWrongLengths) {
    Bank data(1000);
    // i * 7 truncated to a byte repeats every 256 bytes. The data compresses well, yet is not one
    // repeated value.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i * 7);
    BankPtr packed = Deflate(data.data(), data.size(), 9);
    ASSERT_TRUE(packed);
    BankPtr back = InflateExact(packed->data(), packed->size(), 1000);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, data);
    // Only the exact length is accepted: one byte short or over both fail, as does input missing
    // its last byte.
    EXPECT_FALSE(InflateExact(packed->data(), packed->size(), 999));
    EXPECT_FALSE(InflateExact(packed->data(), packed->size(), 1001));
    EXPECT_FALSE(InflateExact(packed->data(), packed->size() - 1, 1000));
    // Bytes after the stream's end are ignored.
    Bank trailed = *packed;
    trailed.insert(trailed.end(), {1, 2, 3});
    // Three trailing bytes after the stream's end do not stop the inflation.
    EXPECT_TRUE(InflateExact(trailed.data(), trailed.size(), 1000));
}

TEST(Bank, InflateExactTakesTheMostCompressedStreamsAndRefusesLengthsNoDataCouldGive) {
    // 4 MB of zeros pack about a thousand to one, near the most DEFLATE can: they still inflate.
    const Bank zeros(std::size_t(4) << 20, 0);
    BankPtr packed = Deflate(zeros.data(), zeros.size(), 9);
    ASSERT_TRUE(packed);
    EXPECT_GT(zeros.size() / packed->size(), 1000u);
    BankPtr back = InflateExact(packed->data(), packed->size(), zeros.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, zeros);
    // A length that no stream of the data's size could give is refused.
    EXPECT_FALSE(InflateExact(packed->data(), 16, std::size_t(200) << 20));
    // Zero input bytes cannot give even one byte.
    EXPECT_FALSE(InflateExact(packed->data(), 0, 1));
}

// Copies kept in a byte store stay as they were added, across its blocks and beside one bigger than
// a block, until it is cleared.
TEST(Bank, AByteStoreKeepsEveryCopyAsItWasAdded) {
    // Each byte is the top byte of a linear congruential step. The same seed remakes the same
    // bytes, so each copy can be checked after its source bank is gone.
    auto fill = [](std::uint32_t seed, std::size_t size) {
        Bank bytes(size);
        for (auto& b : bytes) b = std::uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
        return bytes;
    };
    ByteStore store;
    // The spans point into the store, not into the temporary banks passed to Add.
    std::vector<std::pair<std::span<const std::uint8_t>, std::uint32_t>> added;  // each copy and its seed
    const std::size_t sizes[] = {0, 1, std::size_t(3) << 20, std::size_t(33) << 20, 12345};
    std::size_t total = 0;
    for (std::uint32_t round = 0; round < 12; ++round)
        for (std::size_t size : sizes) {
            // Only the 33 MiB size exceeds 8 MiB, so it is added once, in round 0. The total is 12
            // × (1 + 3 MiB + 12345) + 33 MiB.
            if (round > 0 && size > (std::size_t(8) << 20)) continue;  // one bigger than a block
            // The seed mixes the round with the count added so far, so no two copies share one.
            const std::uint32_t seed = round * 10 + std::uint32_t(added.size());
            const Bank bytes = fill(seed, size);
            added.emplace_back(store.Add(bytes.data(), bytes.size()), seed);
            total += size;
        }
    // Every earlier span is checked after all the adds, so adding must never move or overwrite an
    // earlier copy.
    for (const auto& [copy, seed] : added) EXPECT_TRUE(std::ranges::equal(copy, fill(seed, copy.size())));
    EXPECT_EQ(store.Size(), total);
    store.Clear();
    EXPECT_EQ(store.Size(), 0u);
    const std::uint8_t one = 42;
    // The store takes new bytes after Clear, and Add returns a span to read them through.
    EXPECT_EQ(store.Add(&one, 1)[0], 42);
}
