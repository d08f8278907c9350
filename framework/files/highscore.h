// The process-wide high-score table: name and score entries kept in descending score order (ties
// keep their insertion order, older first), and its file.
//
// File ("highscores" in the data folder): records one after another to the end of the file, each a
// name line (8-bit characters, CR LF) and a 32-bit little-endian score; no header, no count. The
// whole file may be scrambled with a key. The table is never trimmed, so the file can hold more
// entries than the board shows.
//
// The file is untrusted: a file larger than kMaxHighScoreFileSize is not loaded at all, at most
// kMaxHighScoreRecords records are read, and a name is kept to kMaxHighScoreNameLength characters.
// The save writes only what a load reads back (the first kMaxHighScoreRecords entries, names cut to
// that length and without CR or LF, which would break the records apart), so a saved table always
// fits the limits. Saving is atomic: a failed save leaves the previous file as it was.
#pragma once
#include "framework/list.h"
#include "framework/object.h"
#include "platform/bank.h"

#include <cstddef>
#include <memory>
#include <string>

class mTHighScore : public mTObject {
public:
    std::string Name;
    int Score = 0;
};
using mTHighScorePtr = std::shared_ptr<mTHighScore>;

inline mTList<mTHighScore> HighScores;

inline constexpr int kMaxHighScoreRecords = 10000;
inline constexpr std::size_t kMaxHighScoreNameLength = 255;
// Room for the largest table a save writes.
inline constexpr std::size_t kMaxHighScoreFileSize = std::size_t(4) << 20;
static_assert(kMaxHighScoreFileSize >= kMaxHighScoreRecords * (kMaxHighScoreNameLength + 6));

// Clears the table and appends count entries with the name and score 0. Returns 0.
int ResetHighScores(const std::string& name, int count);
// The 1-based place the score would take: the first entry scoring lower than it; 0 when none does.
int HighScoreRank(int score);
// AddHighScore when the score's rank is at most maxPlace (a rank of 0 passes too). Returns 0.
int SubmitHighScore(const std::string& name, int score, int maxPlace);
// Appends the entry when the score is at least the lowest one's (or the table is empty), then
// sorts the table (always). Returns 0.
int AddHighScore(const std::string& name, int score);
mTHighScorePtr LowestHighScore();  // the last entry; null for an empty table
byte IsHighScore(int score);       // 1 when the score is at least the lowest entry's
// a.Score - b.Score, clamped to the int range so extreme scores keep the right sign.
int CompareHighScores(const mTHighScorePtr& a, const mTHighScorePtr& b);
// Replaces the table with the file's records, in the file's order. 0 (table unchanged) when the
// file cannot be read or is too large; an empty file empties the table.
byte LoadHighScores(const std::string& path, const std::string& key);
// Writes the table atomically: 0 when written, -1 when it could not be (the old file stays).
int SaveHighScores(const std::string& path, const std::string& key);
// Prints place + " - " + name + " - " + score per entry, places from 1. Returns 0.
int LogHighScores();

// The file's bytes for the current table (scrambled when key is not empty), and the records such
// bytes hold (unscrambled already) within the limits above: what the save writes and the load reads.
platform::Bank HighScoreFileBytes(const std::string& key);
int ReadHighScoreRecords(const platform::Bank& bank, mTList<mTHighScore>& table);
