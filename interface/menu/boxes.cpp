// The credits and help boxes and the HELP and ABOUT windows (see boxes.h).
#include "interface/menu/boxes.h"

#include "framework/gui/guipage.h"
#include "interface/menu/entries.h"
#include "interface/menu/menu_playfield.h"

int mTInterface_CreditBox::Update() {
    CameraY += OffsetY;
    if (CameraY > float(StopY)) {
        CameraY = 0;
        if (const auto menu = MenuOf(*this)) menu->OnCreditStop();
    }
    return 0;
}

int mTInterface_HelpBox::Update() { return 0; }

namespace {

// The window of HELP or ABOUT on page 0 with its EXIT in focus and its box emptied.
void OpenBoxWindow(mTInterface_Playfield& menu, const std::string& title,
                   const std::shared_ptr<mTInterface_TyperLink>& exit, const std::shared_ptr<mTGuiCreditBox>& box) {
    if (const auto page = menu.GuiPage(0)) page->KeyboardSupportEnabled = 1;
    menu.SetGuiPage(0, std::static_pointer_cast<mTGui>(exit));
    menu.OpenWindowPage(title);
    exit->AddLast(&menu, -1);
    exit->MidPosx(50);
    exit->y = menu.BottomRowY();
    exit->GuiKeyboardSupportEnabled = 1;
    box->Clear(0);
    box->AddLast(&menu, -1);
}

}  // namespace

int mTInterface_Help::OnMouseHit1() {
    if (const auto menu = Menu()) {
        OpenBoxWindow(*menu, "HELP", menu->ButtonHelpExit, menu->HelpBox);
        menu->OnHelp();
    }
    return 0;
}

int mTInterface_About::OnMouseHit1() {
    if (const auto menu = Menu()) {
        OpenBoxWindow(*menu, "ABOUT", menu->ButtonAboutExit, menu->CreditBox);
        menu->OnAbout();
    }
    return 0;
}
