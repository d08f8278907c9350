// Scene files and level progress: the level file's bytes and validity rules, damaged and
// oversized files, and saves that fail.
#include "framework/scenefiles.h"

#include "framework/container.h"
#include "framework/fileutils.h"
#include "framework/settings.h"
#include "platform/bank.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

const std::string Key = "Hq3vRk9W";

std::string Hex(const platform::Bank& bank) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : bank) s += {digits[b >> 4], digits[b & 15]};
    return s;
}

std::string ReadRaw(const std::string& path) {
    platform::BankPtr bank = platform::LoadBank(path);
    return bank ? std::string(bank->begin(), bank->end()) : "<missing>";
}

// Every write to a regular file fails past the limit, as on a full disk (root ignores read-only
// folders, so this is how a test makes a save fail for anyone).
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

class LevelProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDataFolder = DataFolder;
        DataFolder = dir.Path().string();
        LevelProgress = 1;
    }
    void TearDown() override {
        DataFolder = savedDataFolder;
        LevelProgress = 1;
    }
    // Plain block of the given size with the three ints, scrambled and written as the level file.
    void WriteLevelFile(std::size_t size, int at0, int at24, int at80, const std::string& key = Key) {
        platform::Bank block(size, 0);
        platform::PokeInt(block, 0, at0);
        platform::PokeInt(block, 24, at24);
        platform::PokeInt(block, 80, at80);
        ScrambleBank(block, key);
        ASSERT_TRUE(platform::SaveBank(block, path));
    }
    testsupport::TempDir dir;
    std::string path = dir / "level.dat";
    std::string savedDataFolder;
};

}  // namespace

TEST_F(LevelProgressTest, FileBytesForALevel) {
    EXPECT_EQ(LevelProgressPath(), path);
    ASSERT_EQ(SaveLevelProgress(Key, 6), 0);
    EXPECT_EQ(LevelProgress, 6);
    // 128 bytes: 6 at offsets 0, 24 and 80, zeros elsewhere, the key's bytes added cyclically.
    const std::string keyBytes = Hex(platform::Bank(Key.begin(), Key.end()));
    std::string expected;
    for (int i = 0; i < 16; ++i) expected += keyBytes;
    for (std::size_t offset : {0, 24, 80}) expected.replace(offset * 2, 2, "4e");  // 'H' + 6
    EXPECT_EQ(Hex(*platform::LoadBank(path)), expected);
    EXPECT_EQ(Hex(LevelProgressBytes(6, Key)), expected);
    EXPECT_EQ(LoadLevelProgress(Key), 6);
}

TEST_F(LevelProgressTest, OnlyAHigherLevelIsWritten) {
    // A valid file whose meaningless bytes differ from what the writer puts there shows whether
    // the file was rewritten.
    platform::Bank block(128, 0xAA);
    for (std::size_t offset : LevelProgressOffsets) platform::PokeInt(block, offset, 6);
    ScrambleBank(block, Key);
    ASSERT_TRUE(platform::SaveBank(block, path));
    const std::string before = ReadRaw(path);
    for (int level : {6, 5, 0, -3}) {
        EXPECT_EQ(SaveLevelProgress(Key, level), 0);
        EXPECT_EQ(ReadRaw(path), before) << level;
        EXPECT_EQ(LevelProgress, 1) << level;
    }
    ASSERT_EQ(SaveLevelProgress(Key, 7), 0);
    EXPECT_EQ(LoadLevelProgress(Key), 7);
    EXPECT_EQ(LevelProgress, 7);
}

TEST_F(LevelProgressTest, ValidityRules) {
    const struct Case {
        const char* What;
        std::size_t Size;
        int At0, At24, At80;
        int Expected;
    } cases[] = {
        {"valid", 128, 6, 6, 6, 6},
        {"84 bytes are enough", 84, 9, 9, 9, 9},
        {"83 bytes are too short", 83, 9, 9, 9, 0},
        {"empty", 0, 0, 0, 0, 0},
        {"copies that differ", 128, 6, 6, 7, 0},
        {"0 at the start", 128, 0, 6, 6, 0},
        {"the start is not compared with the copies", 128, 9, 6, 6, 9},
        {"the copies may both be 0", 128, 4, 0, 0, 4},
        {"a negative level is stored as it is", 128, -3, -3, -3, -3},
        {"bytes beyond 128 are ignored", 4096, 12, 12, 12, 12},
    };
    for (const Case& c : cases) {
        WriteLevelFile(c.Size, c.At0, c.At24, c.At80);
        EXPECT_EQ(LoadLevelProgress(Key), c.Expected) << c.What;
        LevelProgress = 1;
        InitLevelProgress(Key);
        EXPECT_EQ(LevelProgress, c.Expected != 0 ? c.Expected : 1) << c.What;
    }
}

TEST_F(LevelProgressTest, MissingHugeOrOddFiles) {
    EXPECT_EQ(LoadLevelProgress(Key), 0);
    InitLevelProgress(Key);
    EXPECT_EQ(LevelProgress, 1);

    // Only the first 128 bytes are read, however large the file claims to be.
    WriteLevelFile(128, 5, 5, 5);
    std::filesystem::resize_file(std::filesystem::path(path), std::uintmax_t(4) << 30);
    EXPECT_EQ(LoadLevelProgress(Key), 5);

    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(LoadLevelProgress(Key), 0);
    EXPECT_EQ(SaveLevelProgress(Key, 3), -1);  // a folder in its place: nothing written, no crash
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(LevelProgressTest, TamperedFileIsReplacedByTheNextSave) {
    WriteLevelFile(128, 40, 40, 41);
    EXPECT_EQ(LoadLevelProgress(Key), 0);
    ASSERT_EQ(SaveLevelProgress(Key, 2), 0);
    EXPECT_EQ(LoadLevelProgress(Key), 2);
}

TEST_F(LevelProgressTest, FailedSaveKeepsThePreviousFile) {
    ASSERT_EQ(SaveLevelProgress(Key, 4), 0);
    const std::string old = ReadRaw(path);
    {
        FullDisk full;
        EXPECT_EQ(SaveLevelProgress(Key, 9), -1);
    }
    EXPECT_EQ(ReadRaw(path), old);
    EXPECT_EQ(LoadLevelProgress(Key), 4);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1);  // no temporary file left behind
}
