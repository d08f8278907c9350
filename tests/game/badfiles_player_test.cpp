// The player's own files (video settings, high scores, level progress, controls), each cut short
// and garbled in turn (tests/support/bad_files.h).
#include "tests/support/bad_files.h"

namespace badfiles {

INSTANTIATE_TEST_SUITE_P(EveryKind, BadFiles, Cases({kPlayersVideoIni, kHighScores, kLevelProgress, kControlFiles}),
                         CaseName);

}  // namespace badfiles
