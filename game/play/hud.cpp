// Banners, tallies, the dashboard, the radar and the nuke flash.
// (Being built: until then nothing is drawn over the scene.)
#include "game/play/gameplayfield.h"

int TGamePlayfield::Overlay() { return mTInterface_Playfield::Overlay(); }
int TGamePlayfield::Render(bool pushRenderState) { return mTInterface_Playfield::Render(pushRenderState); }
int TGamePlayfield::NukeUpdate() { return 0; }
int TGamePlayfield::Readings() { return 0; }
int TGamePlayfield::Radar() { return 0; }
int TGamePlayfield::GetReady() { return 0; }
int TGamePlayfield::TheEnd() { return 0; }
int TGamePlayfield::GameOver() { return 0; }
float TGamePlayfield::Pos(int) { return 0; }
int TGamePlayfield::AddLetter(float, const platform::ImagePtr&, int, int, int, byte) { return 0; }
int TGamePlayfield::WaveCompleted() { return 0; }
int TGamePlayfield::Scores(int, const std::string&, byte) { return 0; }
int TGamePlayfield::Failed() { return 0; }
