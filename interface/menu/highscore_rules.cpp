// The high-score board's rules (see highscore_rules.h).
#include "interface/menu/highscore_rules.h"

#include "framework/system/environment.h"
#include "framework/text.h"

#include <algorithm>

namespace {

// Letters a-z only: the board's upper case does not depend on the locale.
std::string AsciiUpper(std::string text) {
    // Only ASCII a-z change; every other byte, including bytes of other encodings, stays as it is.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

}  // namespace

// "A B" is valid, while "", " ", "  " and "A  B" are not.
bool ValidScoreName(const std::string& name) {
    if (name.empty() || name == " ") return false;
    return name.find("  ") == std::string::npos;
}

std::string PlaceLabel(int place) {
    if (place >= 1 && place <= 3) {
        std::string word = OrdinalWord(place);
        return AsciiUpper(word) + " PLACE.";
    }
    // Places from 4 on are padded to two digits: 4 gives "04.".
    return ZeroPad(place, 2) + ".";
}

std::string ScoreText(int score) { return ZeroPad(std::clamp(score, 0, 999999999), 9); }

std::string BoardName(const std::string& name) {
    // Names longer than kBoardNameLength bytes are cut; shorter ones are kept whole, with control
    // bytes and 127 turned into blanks.
    std::string shown = name.substr(0, kBoardNameLength);
    for (char& c : shown) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) c = ' ';
    }
    return AsciiUpper(shown);
}

std::string HighScoreFile() { return DataFolder + "/highscores"; }
