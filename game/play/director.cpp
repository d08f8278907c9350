// The director: the game playfield's per-frame state machine.
// (Being built: until then the playfield behaves as the menu playfield.)
#include "game/play/gameplayfield.h"

int TGamePlayfield::Update() { return mTInterface_Playfield::Update(); }
int TGamePlayfield::OnGameStart() { return mTInterface_Playfield::OnGameStart(); }
int TGamePlayfield::NextLevel() { return 0; }
int TGamePlayfield::Director() { return 0; }
int TGamePlayfield::ScrollingY(int) { return 0; }
