// The high-score board's rules: valid names, place labels, score and name texts.
#include "interface/menu/highscore_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(HighScoreRules, NamesNeedALetterAndNoDoubleBlanks) {
    struct Case {
        const char* Name;
        bool Valid;
    };
    // Names of one blank or none fail. Two blanks in a row fail, even at the start, while single
    // leading or trailing blanks pass.
    const Case cases[] = {{"", false},     {" ", false}, {"A  B", false}, {"  A", false}, {"A", true},
                          {"A B C", true}, {" A", true}, {"A ", true},    {"ACE", true}};
    for (const auto& c : cases) EXPECT_EQ(ValidScoreName(c.Name), c.Valid) << "'" << c.Name << "'";
}

TEST(HighScoreRules, PlaceLabels) {
    EXPECT_EQ(PlaceLabel(1), "FIRST PLACE.");
    EXPECT_EQ(PlaceLabel(2), "SECOND PLACE.");
    EXPECT_EQ(PlaceLabel(3), "THIRD PLACE.");
    // Places from 4 on are two digits with a leading zero.
    EXPECT_EQ(PlaceLabel(4), "04.");
    EXPECT_EQ(PlaceLabel(10), "10.");
}

TEST(HighScoreRules, ScoresShowNineDigits) {
    EXPECT_EQ(ScoreText(123), "000000123");
    EXPECT_EQ(ScoreText(0), "000000000");
    EXPECT_EQ(ScoreText(999999999), "999999999");
    // Scores above nine digits are clamped to 999999999, and negatives to zero.
    EXPECT_EQ(ScoreText(1000000000), "999999999");
    EXPECT_EQ(ScoreText(-5), "000000000");
}

TEST(HighScoreRules, AbsurdNamesFromAFileShowSafely) {
    EXPECT_EQ(BoardName("ace"), "ACE");
    EXPECT_EQ(BoardName(std::string(200, 'x')), std::string(16, 'X'));
    // A tab, \x01 and \x7f each become a blank, giving six characters.
    EXPECT_EQ(BoardName(std::string("a\tb\x01"
                                    "c\x7f",
                                    6)),
              "A B C ");
    // Only ASCII letters are upper-cased.
    EXPECT_EQ(BoardName("\xe9t\xe9"), "\xe9T\xe9") << "8-bit letters pass unchanged";
}

}  // namespace
