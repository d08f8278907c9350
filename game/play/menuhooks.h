// The illustrated help of the game's HELP window: one picture showing one of the eight help
// pages, and two arrow buttons beside it that turn the pages. The game playfield's OnHelp makes
// them each time HELP opens, so the help always opens on its first page.
#pragma once
#include "interface/widgets/links.h"
#include "interface/widgets/simple.h"

#include <memory>
#include <string>

inline constexpr int kHelpPageCount = 8;

// "gfx/help/<n>.png", loaded afresh; null when the file is missing (nothing is drawn then).
platform::ImagePtr HelpPageImage(int page);

class THelpPicture : public mTGuiPicture {
public:
    int Page = 0;  // the help page shown, 0 to 7
};

// An arrow that turns the help picture's page. It hides itself at the end it points to; when it
// hides while the keys drive the menu, the focus goes to the window's EXIT.
class THelpButton : public mTGuiButton {
public:
    THelpButton();  // fully opaque

    platform::ImagePtr ImagePointerMouseOver;  // drawn while hovered or focused (when set)
    int Browse = 1;                            // +1 forward, -1 back
    std::shared_ptr<THelpPicture> Picture;     // the picture it pages

    int Render() override;       // the hover state while shown, else 0
    int OnMouseHit1() override;  // turns the page, never past the first or the last
};
