// The menu playfield: its empty hooks (for the game to fill) and the heights of its fonts.
// Its pages are built in menu_pages.cpp, the high-score board in highscore_board.cpp, the control
// lists and files in control_editors.cpp.
#include "interface/menu/menu_playfield.h"

#include "interface/menu/menu_style.h"
#include "interface/widgets/look.h"

mTInterface_Playfield::mTInterface_Playfield() = default;
mTInterface_Playfield::~mTInterface_Playfield() = default;

// ---- Hooks --------------------------------------------------------------------------------------

int mTInterface_Playfield::OnAbout() { return 0; }
int mTInterface_Playfield::OnGameStart() { return 0; }
int mTInterface_Playfield::OnHelp() { return 0; }
int mTInterface_Playfield::OnQuit() { return 0; }
int mTInterface_Playfield::SkinJob() { return 0; }
int mTInterface_Playfield::MyGui() { return 0; }

// ---- Font heights -------------------------------------------------------------------------------

int mTInterface_Playfield::ItemHeight() { return TextHeightIn(MenuItemFont, "A"); }
int mTInterface_Playfield::TitleHeight() { return TextHeightIn(MenuTitleFont, "A"); }
int mTInterface_Playfield::TextHeight() { return TextHeightIn(MenuTextFont, "A"); }
