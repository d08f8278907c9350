// The window boxes: the credits box that scrolls itself and ends on the main menu, and the help
// box that stands still. The game fills them through the hooks OnAbout and OnHelp.
#pragma once
#include "interface/widgets/creditbox.h"

// Scrolls its lines up by OffsetY pixels per update; once the camera passes StopY it goes back
// to the top and the menu's OnCreditStop runs.
class mTInterface_CreditBox : public mTGuiCreditBox {
public:
    float OffsetY = 0;
    int StopY = 0;

    int Update() override;
};

class mTInterface_HelpBox : public mTGuiCreditBox {
public:
    int Update() override;  // stands still
};
