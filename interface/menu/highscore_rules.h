// The high-score board's rules, apart from its widgets: which names can be saved, how places,
// names and scores are written on the board, and where the table is saved.
#pragma once
#include <string>

// Not empty, not a single blank, and no two blanks in a row.
bool ValidScoreName(const std::string& name);
// "FIRST PLACE.", "SECOND PLACE.", "THIRD PLACE.", then "04." .. "10.".
std::string PlaceLabel(int place);
// Nine digits with leading zeros. The board has room for nine digits: a score beyond them shows
// as 999999999 and a negative one (possible only in a damaged file) as 000000000.
std::string ScoreText(int score);
// A name as the board shows it: upper case, at most kBoardNameLength characters, control
// characters as blanks (names come from a file that may hold anything).
inline constexpr std::size_t kBoardNameLength = 16;
std::string BoardName(const std::string& name);
// The high-score file in the data folder.
std::string HighScoreFile();
