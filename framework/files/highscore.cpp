/*
 * Keeps the process-wide HighScores list and moves it to and from its file. AddHighScore and
 * SubmitHighScore depend on the list staying sorted, since LowestHighScore is simply its last
 * entry and HighScoreRank walks it from the top. HighScoreFileBytes and ReadHighScoreRecords hold
 * the file format and its limits. SaveHighScores and LoadHighScores add only the write and the
 * bounded, unscrambled read around them.
 */
#include "framework/files/highscore.h"

#include "framework/files/container.h"
#include "framework/files/fileutils.h"
#include "platform/stream.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

int ResetHighScores(const std::string& name, int count) {
    HighScores.Clear();
    for (int i = 0; i < count; ++i) {
        auto entry = New<mTHighScore>();
        entry->Name = name;
        HighScores.AddLast(entry);
    }
    return 0;
}

int HighScoreRank(int score) {
    int place = 0;
    for (const mTHighScorePtr& entry : HighScores) {
        if (!entry) continue;
        ++place;
        // A new score goes after entries that equal it: with 500, 300, 100, a score of 300 gets
        // place 3.
        if (entry->Score < score) return place;
    }
    return 0;
}

int SubmitHighScore(const std::string& name, int score, int maxPlace) {
    const int rank = HighScoreRank(score);
    // A rank of 0 means no entry scores lower. AddHighScore then appends the score only when it
    // ties the lowest entry or the table is empty.
    if (rank == 0 || rank <= maxPlace) AddHighScore(name, score);
    return 0;
}

int AddHighScore(const std::string& name, int score) {
    const mTHighScorePtr lowest = LowestHighScore();
    if (!lowest || score >= lowest->Score) {
        auto entry = New<mTHighScore>();
        entry->Name = name;
        entry->Score = score;
        HighScores.AddLast(entry);
    }
    // The sort runs even when nothing was appended.
    HighScores.Sort(CompareHighScores, false);
    return 0;
}

mTHighScorePtr LowestHighScore() { return HighScores.Last(); }

byte IsHighScore(int score) {
    const mTHighScorePtr lowest = LowestHighScore();
    return lowest && score >= lowest->Score ? 1 : 0;
}

int CompareHighScores(const mTHighScorePtr& a, const mTHighScorePtr& b) {
    const std::int64_t d = std::int64_t(a ? a->Score : 0) - std::int64_t(b ? b->Score : 0);
    // Widened to 64 bits first. INT_MAX against -1 differs by 2147483648, which 32-bit subtraction
    // would wrap to a negative value; the clamp keeps it positive. A null entry counts as score 0.
    return int(std::clamp<std::int64_t>(d, INT_MIN, INT_MAX));
}

Bank HighScoreFileBytes(const std::string& key) {
    Bank bank;
    int records = 0;
    for (const mTHighScorePtr& entry : HighScores) {
        if (!entry) continue;
        // Stops once kMaxHighScoreRecords records are written, the same count the read stops at.
        if (records++ == kMaxHighScoreRecords) break;
        std::size_t kept = 0;
        for (char c : entry->Name) {
            if (c == '\r' || c == '\n') continue;
            if (kept++ == kMaxHighScoreNameLength) break;
            bank.push_back(std::uint8_t(c));
        }
        bank.push_back('\r');
        bank.push_back('\n');
        const auto s = std::uint32_t(entry->Score);
        // Four score bytes, low byte first.
        for (int shift = 0; shift < 32; shift += 8) bank.push_back(std::uint8_t(s >> shift));
    }
    ScrambleBank(bank, key);
    return bank;
}

int ReadHighScoreRecords(const Bank& bank, mTList<mTHighScore>& table) {
    table.Clear();
    std::size_t pos = 0;
    int records = 0;
    while (pos < bank.size() && records < kMaxHighScoreRecords) {
        const auto lf = std::find(bank.begin() + std::ptrdiff_t(pos), bank.end(), std::uint8_t('\n'));
        // A record needs its whole name line and four score bytes; one cut short ends the file.
        if (lf == bank.end() || bank.end() - lf - 1 < 4) break;
        auto entry = New<mTHighScore>();
        for (auto it = bank.begin() + std::ptrdiff_t(pos); it != lf; ++it)
            if (*it != '\r' && entry->Name.size() < kMaxHighScoreNameLength) entry->Name.push_back(char(*it));
        pos = std::size_t(lf - bank.begin()) + 1;
        entry->Score = platform::PeekInt(bank, pos);
        // A name "Ann" with its CR LF and score takes 9 bytes, so the next record starts at offset
        // 9.
        pos += 4;
        table.AddLast(entry);
        ++records;
    }
    return records;
}

byte LoadHighScores(const std::string& path, const std::string& key) {
    Bank bank;
    if (ReadLimited(path, kMaxHighScoreFileSize, bank) != ReadResult::Read) return 0;
    // Uses the same key cycle the save scrambled with, starting from the file's first byte.
    UnscrambleBank(bank, key);
    ReadHighScoreRecords(bank, HighScores);
    return 1;
}

int SaveHighScores(const std::string& path, const std::string& key) {
    return platform::SaveBank(HighScoreFileBytes(key), path) ? 0 : -1;
}

int LogHighScores() {
    int place = 0;
    for (const mTHighScorePtr& entry : HighScores) {
        if (!entry) continue;
        std::printf("%d - %s - %d\n", ++place, entry->Name.c_str(), entry->Score);
    }
    std::fflush(stdout);
    return 0;
}
