// The help pages and the game's menu hooks.
// (Being built: until then the menu playfield's own hooks run.)
#include "game/play/gameplayfield.h"

int TGamePlayfield::OnAbout() { return mTInterface_Playfield::OnAbout(); }
int TGamePlayfield::OnHelp() { return mTInterface_Playfield::OnHelp(); }
int TGamePlayfield::OnQuit() { return mTInterface_Playfield::OnQuit(); }
int TGamePlayfield::SkinJob() { return mTInterface_Playfield::SkinJob(); }
int TGamePlayfield::MyGui() { return mTInterface_Playfield::MyGui(); }
int TGamePlayfield::HelpBoxAddSprite(const platform::ImagePtr&, const std::string&, byte, byte, byte) { return 0; }
