// Fuzzes the high-score file reader with arbitrary (already unscrambled) bytes: it must stay within
// its record and name limits, and what it reads must save and read back the same.
#include "framework/files/highscore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::Bank bank(data, data + size);
    const int records = ReadHighScoreRecords(bank, HighScores);
    if (records != HighScores.Count() || records > kMaxHighScoreRecords) std::abort();
    for (const mTHighScorePtr& entry : HighScores)
        if (entry->Name.size() > kMaxHighScoreNameLength) std::abort();
    // Every record needs at least a line end and four bytes.
    if (std::size_t(records) * 5 > size) std::abort();

    const platform::Bank saved = HighScoreFileBytes("");
    mTList<mTHighScore> again;
    if (ReadHighScoreRecords(saved, again) != records) std::abort();
    auto a = HighScores.begin();
    for (const mTHighScorePtr& entry : again) {
        // Names read back without CR; a name keeps no CR of its own either.
        if (entry->Name != (*a)->Name || entry->Score != (*a)->Score) std::abort();
        ++a;
    }
    HighScoreRank(0);
    AddHighScore("x", 1);
    HighScores.Clear();
    return 0;
}
