// The high-score board: the window that shows the ten best places and, after a game whose score
// makes the top ten, takes a name for it. The table and its file are the framework's
// (framework/files/highscore.h); the board's rules are in highscore_rules.h.
//
// A save that fails is never shown as done: the new entry stays in the table in memory and the
// board's title says that the scores could not be saved.
#pragma once
#include "interface/menu/boxes.h"
#include "interface/menu/menu_look.h"
#include "interface/widgets/input_field.h"

// The name field: SAVE is a ghost while the name is not valid; the focus follows.
class mTInterface_ScoreInput : public mTGuiInput {
public:
    int OnChange() override;
    int Render() override;
};

// The table's box: a credit box that never scrolls.
class mTInterface_HighscoresBox : public mTInterface_CreditBox {};

class mTInterface_HighScoresSave : public mTInterface_TyperLink {
public:
    mTInterface_HighScoresSave();
    int OnMouseHit1() override;
};

class mTInterface_HighScoresCancel : public mTInterface_TyperLink {
public:
    mTInterface_HighScoresCancel();
    int OnMouseHit1() override;
    int Update() override;
};

// The title of a board whose save failed.
inline const char* const kHighScoresNotSavedTitle = "HIGH SCORES COULD NOT BE SAVED";
