// The high-score table: ranking, insertion order of ties, the file's bytes, and loads of damaged,
// oversized and missing files; a save that fails leaves the previous file as it was.
#include "framework/files/highscore.h"

#include "platform/bank.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::FullDisk;
using testsupport::ReadRaw;

// Key for the keyed saves and loads; tests that compare the file with Record() bytes save and load
// with the empty key instead.
const std::string Key = "Hq3vRk9W";

using Entries = std::vector<std::pair<std::string, int>>;

// Copies the global HighScores list, in its current order, into name/score pairs, so that whole
// tables can be compared with one EXPECT_EQ.
Entries Table() {
    Entries entries;
    for (const mTHighScorePtr& e : HighScores) entries.emplace_back(e->Name, e->Score);
    return entries;
}

// Rebuilds the global table from exactly these entries in the given order, appending with AddLast
// and not through AddHighScore, so tests can build unsorted or oversized tables.
void SetTable(const Entries& entries) {
    HighScores.Clear();
    for (const auto& [name, score] : entries) {
        auto e = New<mTHighScore>();
        e->Name = name;
        e->Score = score;
        HighScores.AddLast(e);
    }
}

// Lower-case hex, two digits per byte, high nibble first; for example, byte 0x3d gives "3d".
std::string Hex(const platform::Bank& bank) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : bank) s += {digits[b >> 4], digits[b & 15]};
    return s;
}

// Builds one record as the loads in these tests read it: the name, CR LF, then the score's 32 bits
// as four bytes, lowest first. For example, Record("a", 7) is "a\r\n" followed by 07 00 00 00,
// which is 7 bytes, and -5 ends in fb ff ff ff.
std::string Record(const std::string& name, int score) {
    std::string s = name + "\r\n";
    for (int shift = 0; shift < 32; shift += 8) s.push_back(char(std::uint32_t(score) >> shift));
    return s;
}

// ASSERT_TRUE in a void helper only returns from the helper; the calling test goes on after a
// failed write.
void WriteRaw(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(platform::SaveBank(platform::Bank(bytes.begin(), bytes.end()), path));
}

// Each test gets its own temporary folder, and TearDown empties the global table so that no test
// sees another's entries.
class HighScoreTest : public ::testing::Test {
protected:
    void TearDown() override { HighScores.Clear(); }
    testsupport::TempDir dir;
    // Initialised from dir, which works only because dir is declared first: members are
    // initialised in declaration order.
    std::string path = dir / "highscores";
};

}  // namespace

TEST_F(HighScoreTest, DefaultTableFileBytes) {
    ResetHighScores("?", 10);
    ASSERT_EQ(SaveHighScores(path, Key), 0);
    // Ten times "?" CR LF and a zero score, with the key's bytes added cyclically.
    EXPECT_EQ(Hex(*platform::LoadBank(path)),
              "877e3d76526b3996557b3376526b78645271337652aa46614871337691784357487133b55f753957487172835c6b39"
              "5748b04080526b3957877e3d76526b3996557b3376526b");
    // With the empty key the file is the plain records: ten Record("?", 0) of 7 bytes each, 70
    // bytes in all.
    ASSERT_EQ(SaveHighScores(path, ""), 0);
    EXPECT_EQ(ReadRaw(path), [] {
        std::string s;
        for (int i = 0; i < 10; ++i) s += Record("?", 0);
        return s;
    }());
}

TEST_F(HighScoreTest, DefaultTableRanks) {
    ResetHighScores("?", 10);
    EXPECT_EQ(HighScores.Count(), 10);
    // HighScoreRank gives 0 for a score that is not above the lowest entry. Here all ten scores
    // are 0, so 0 ranks 0 and 1 ranks first.
    EXPECT_EQ(HighScoreRank(0), 0);
    EXPECT_EQ(HighScoreRank(1), 1);
    // Rank 0 passes the place test and 0 is not below the lowest score: an eleventh entry.
    SubmitHighScore("me", 0, 10);
    ASSERT_EQ(HighScores.Count(), 11);
    // A score equal to existing ones goes after them, so "me" with 0 ends up below the ten zero
    // scores.
    EXPECT_EQ(LowestHighScore()->Name, "me");
}

TEST_F(HighScoreTest, RanksWithTies) {
    SetTable({{"a", 500}, {"b", 300}, {"c", 300}, {"d", 100}});
    // Rank is one more than the number of entries scoring at least as much. For 300 that counts a,
    // b and c, giving 4; for 501 it counts none, giving 1. A score equal to the lowest (100) or
    // below it gives 0, while 101 gives 4.
    const std::pair<int, int> cases[] = {{300, 4}, {301, 2}, {50, 0}, {100, 0}, {101, 4}, {500, 2}, {501, 1}};
    for (auto [score, rank] : cases) EXPECT_EQ(HighScoreRank(score), rank) << score;

    // The new tie is placed after b and c, the entries already at 300.
    AddHighScore("new", 300);
    EXPECT_EQ(Table(), (Entries{{"a", 500}, {"b", 300}, {"c", 300}, {"new", 300}, {"d", 100}}));
    AddHighScore("top", 900);
    AddHighScore("low", 99);  // below the lowest: not added, the table stays sorted
    EXPECT_EQ(Table(), (Entries{{"top", 900}, {"a", 500}, {"b", 300}, {"c", 300}, {"new", 300}, {"d", 100}}));
    // IsHighScore accepts a score equal to the lowest, where HighScoreRank(100) gives 0.
    EXPECT_EQ(IsHighScore(100), 1);
    EXPECT_EQ(IsHighScore(99), 0);
}

TEST_F(HighScoreTest, SubmitRespectsTheMaxPlace) {
    Entries ten;
    // Scores 1000 down to 100 in steps of 100; 150 is above only the last entry, so its rank is
    // 10.
    for (int i = 0; i < 10; ++i) ten.emplace_back("?", 1000 - 100 * i);  // 1000 .. 100
    SetTable(ten);
    SubmitHighScore("tenth", 150, 5);  // rank 10 > 5
    EXPECT_EQ(HighScores.Count(), 10);
    // With a max place of 10 the entry is added and the table grows to 11; the lowest entry is not
    // dropped.
    SubmitHighScore("tenth", 150, 10);
    EXPECT_EQ(HighScores.Count(), 11);
    // Index 9 is just before the 100 entry, the only one that 150 beats.
    EXPECT_EQ(ListObjectAt(&HighScores, 9)->Name, "tenth");
    SubmitHighScore("below", 50, 10);  // rank 0, but below the lowest
    EXPECT_EQ(HighScores.Count(), 11);
}

TEST_F(HighScoreTest, EmptyTableAndExtremeScores) {
    HighScores.Clear();
    EXPECT_EQ(LowestHighScore(), nullptr);
    // On an empty table there is no lowest entry: no score, not even INT_MIN, counts as a high
    // score, and every rank is 0.
    EXPECT_EQ(IsHighScore(INT_MIN), 0);
    EXPECT_EQ(HighScoreRank(5), 0);
    AddHighScore("min", INT_MIN);
    AddHighScore("max", INT_MAX);
    AddHighScore("zero", 0);
    // Ordering and the sign of CompareHighScores must hold across the whole int range, where
    // INT_MAX - INT_MIN does not fit in an int.
    EXPECT_EQ(Table(), (Entries{{"max", INT_MAX}, {"zero", 0}, {"min", INT_MIN}}));
    const mTHighScorePtr hi = HighScores.First(), lo = HighScores.Last();
    EXPECT_GT(CompareHighScores(hi, lo), 0);
    EXPECT_LT(CompareHighScores(lo, hi), 0);
    EXPECT_EQ(CompareHighScores(hi, hi), 0);
}

TEST_F(HighScoreTest, SaveAndLoadRoundTrip) {
    // A non-ASCII byte, an empty name and a negative score, already in descending order, must all
    // survive the round trip.
    const Entries entries = {{"ANNA", 12345}, {"x\xe9y", 700}, {"", 3}, {"neg", -5}};
    SetTable(entries);
    ASSERT_EQ(SaveHighScores(path, Key), 0);
    HighScores.Clear();
    ASSERT_EQ(LoadHighScores(path, Key), 1);
    EXPECT_EQ(Table(), entries);

    // Another key is no failure: garbage names and scores, as many records as bytes allow.
    EXPECT_EQ(LoadHighScores(path, "other"), 1);
    EXPECT_NE(Table(), entries);
}

// A load does not sort: the file's order is kept even when a lower score comes first.
TEST_F(HighScoreTest, LoadKeepsTheFilesOrder) {
    WriteRaw(path, Record("low", 1) + Record("high", 9));
    ASSERT_EQ(LoadHighScores(path, ""), 1);
    EXPECT_EQ(Table(), (Entries{{"low", 1}, {"high", 9}}));
}

TEST_F(HighScoreTest, DamagedFiles) {
    // Forty bytes over the name limit; the load keeps only the first kMaxHighScoreNameLength of
    // them and still reads the next record after it.
    const std::string longName(kMaxHighScoreNameLength + 40, 'n');
    const struct Case {
        const char* What;
        std::string Bytes;
        Entries Expected;
    } cases[] = {
        {"empty", "", {}},
        {"one record", Record("a", 7), {{"a", 7}}},
        {"score cut short", Record("a", 7) + Record("b", 8).substr(0, 6), {{"a", 7}}},
        {"name line without its end", Record("a", 7) + "bbb", {{"a", 7}}},
        {"only a line end", "\r\n", {}},
        {"LF without CR", std::string("a\n\x02\0\0\0", 6), {{"a", 2}}},
        {"CR inside the name", Record("a\rb", 1), {{"ab", 1}}},
        {"long name kept to the limit",
         Record(longName, 4) + Record("z", 3),
         {{longName.substr(0, kMaxHighScoreNameLength), 4}, {"z", 3}}},
        {"binary garbage",
         std::string("\xff\x00\n\x01\x02\x03\x04\x05\x06", 9),
         {{std::string("\xff\0", 2), 0x04030201}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a three-entry table, so an empty Expected shows that the load
        // replaced the table. Every damaged file still loads with result 1. In the garbage case
        // the name ends at the LF, bytes 01 02 03 04 make 0x04030201, and the two bytes left are
        // too short for a record.
        ResetHighScores("?", 3);
        WriteRaw(path, c.Bytes);
        EXPECT_EQ(LoadHighScores(path, ""), 1) << c.What;
        EXPECT_EQ(Table(), c.Expected) << c.What;
    }
}

TEST_F(HighScoreTest, UnreadableOrHugeFilesLeaveTheTable) {
    ResetHighScores("?", 10);
    const Entries before = Table();
    // A failed load returns 0 and leaves the table as it was; the missing file and the folder both
    // fail this way.
    EXPECT_EQ(LoadHighScores(path, Key), 0);  // missing
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(LoadHighScores(dir / "folder", Key), 0);
    // Too large: refused before anything of its size is allocated.
    WriteRaw(path, Record("x", 1));
    // One byte over the size limit is enough for a refusal.
    std::filesystem::resize_file(std::filesystem::path(path), std::uintmax_t(kMaxHighScoreFileSize) + 1);
    EXPECT_EQ(LoadHighScores(path, Key), 0);
    std::filesystem::resize_file(std::filesystem::path(path), std::uintmax_t(4) << 30);  // sparse 4 GiB
    EXPECT_EQ(LoadHighScores(path, Key), 0);
    EXPECT_EQ(Table(), before);
}

TEST_F(HighScoreTest, RecordCountIsLimited) {
    std::string bytes;
    // Empty names make each record 6 bytes, and each score equals its index. The size assertion
    // makes sure that the record cap, not the size cap, is what stops the load.
    for (int i = 0; i < kMaxHighScoreRecords + 5; ++i) bytes += Record("", i);
    ASSERT_LE(bytes.size(), kMaxHighScoreFileSize);
    WriteRaw(path, bytes);
    ASSERT_EQ(LoadHighScores(path, ""), 1);
    EXPECT_EQ(HighScores.Count(), kMaxHighScoreRecords);
    // The records after the cap are dropped, so the last one kept is index kMaxHighScoreRecords -
    // 1.
    EXPECT_EQ(HighScores.Last()->Score, kMaxHighScoreRecords - 1);
}

TEST_F(HighScoreTest, FailedSaveKeepsThePreviousFile) {
    SetTable({{"kept", 42}});
    ASSERT_EQ(SaveHighScores(path, Key), 0);
    const std::string old = ReadRaw(path);
    SetTable({{"new", 1}, {"other", 0}});
    {
        // The full disk lasts only for this block, so the reads below run on a normal file system
        // again.
        FullDisk full;
        EXPECT_EQ(SaveHighScores(path, Key), -1);
    }
    EXPECT_EQ(ReadRaw(path), old);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"highscores"});  // no temporary file left behind

    std::filesystem::create_directory(dir / "folder");
    // A folder at the target path makes the save fail with -1, and the folder stays in place.
    EXPECT_EQ(SaveHighScores(dir / "folder", Key), -1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

TEST_F(HighScoreTest, SaveWritesWhatALoadReadsBack) {
    const std::string longName(kMaxHighScoreNameLength + 50, 'L');
    // The name's LF and CR are left out when it is saved, so it reads back as "linebreak". The
    // long names are cut to the limit, and only kMaxHighScoreRecords records come back.
    Entries entries = {{"line\nbreak\r", 77}};
    for (int i = 0; i < kMaxHighScoreRecords + 2; ++i) entries.emplace_back(longName, 10 - i);
    SetTable(entries);
    ASSERT_EQ(SaveHighScores(path, Key), 0);
    HighScores.Clear();
    ASSERT_EQ(LoadHighScores(path, Key), 1);
    ASSERT_EQ(HighScores.Count(), kMaxHighScoreRecords);
    EXPECT_EQ(HighScores.First()->Name, "linebreak");
    EXPECT_EQ(HighScores.First()->Score, 77);
    EXPECT_EQ(HighScores.Last()->Name, longName.substr(0, kMaxHighScoreNameLength));
    // The line-break entry comes first, so the last record kept is loop entry kMaxHighScoreRecords
    // - 2.
    EXPECT_EQ(HighScores.Last()->Score, 10 - (kMaxHighScoreRecords - 2));
}
