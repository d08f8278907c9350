// The game's side of the menu: the logo on every menu page, the restyled sound sliders, the
// illustrated help with its page-turning arrows, the credit roll of ABOUT and QUIT.
// The menu playfield decides when each hook runs and empties the page and the boxes first; the
// hooks only add. Missing pictures draw nothing.
// Depends on: the menu playfield, its entries and boxes, the widgets, the resource manager and
// the game's start-up globals (logo, menu fonts and colours).
#include "game/play/menuhooks.h"

#include "framework/gui/guipage.h"
#include "framework/media/image_loaders.h"
#include "framework/media/resourcemanager.h"
#include "game/play/gameplayfield.h"
#include "interface/menu/boxes.h"
#include "interface/menu/entries.h"
#include "interface/menu/menu_style.h"
#include "platform/graphics.h"
#include "platform/system.h"

#include <array>

// ---- Help pages -----------------------------------------------------------------------------------

platform::ImagePtr HelpPageImage(int page) { return LoadResourceImage("gfx/help/" + std::to_string(page) + ".png", 1); }

// Render passes Alpha straight to SetAlpha_, so the arrows always draw fully opaque.
THelpButton::THelpButton() { Alpha = 1.0f; }

// Moves the picture by Browse pages and loads the new page's image. A click that would go before
// page 0 or past the last page is ignored, so Page stays within 0 to kHelpPageCount - 1. Example:
// on page 7 the forward arrow (Browse 1) computes page 8, turns is false, and nothing changes.
int THelpButton::OnMouseHit1() {
    if (!Picture) return 0;
    THelpPicture& picture = *Picture;
    const int page = picture.Page + Browse;
    // turns repeats Render's visibility test, so a click that reaches a hidden arrow does nothing.
    const bool turns = Browse > 0 ? picture.Page < kHelpPageCount - 1 : picture.Page > 0;
    if (!turns || page < 0 || page >= kHelpPageCount) return 0;
    picture.Page = page;
    // The image is loaded afresh on every turn. A missing file leaves ImagePointer null, and the
    // picture then draws nothing.
    picture.ImagePointer = HelpPageImage(page);
    return 0;
}

// The arrow is shown only while its picture can still turn in its direction: the back arrow hides
// on page 0 and the forward arrow on the last page.
int THelpButton::Render() {
    const int page = Picture ? Picture->Page : 0;
    const bool shown = Picture && (Browse > 0 ? page < kHelpPageCount - 1 : page > 0);
    if (!shown) {
        // This runs only on the frame the arrow goes from visible to hidden, and only while a
        // keyboard item is current. The focus then moves to the help window's exit button instead
        // of resting on a hidden arrow.
        if (Visible) {
            const auto playfield = GetPlayfield();
            const auto widgets = playfield ? playfield->GuiPage(GuiPagePointer) : nullptr;
            if (widgets && widgets->KeyboardCurrentItem)
                if (const auto menu = MenuOf(*this)) widgets->KeyboardCurrentItem = menu->ButtonHelpExit;
        }
        Visible = 0;
        return 0;
    }
    Visible = 1;
    // The whole draw state is set before drawing, so nothing set earlier in the frame carries over
    // into the arrow.
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    platform::SetBlend(Blend);
    SetColor_(Red, Green, Blue);
    SetAlpha_(Alpha);
    // A nonzero hover state picks the highlighted image when one is loaded; otherwise the plain
    // image is drawn. The state is returned either way.
    const int state = MouseOver();
    if (state != 0 && ImagePointerMouseOver)
        DrawImage_(ImagePointerMouseOver, x, y);
    else if (ImagePointer)
        DrawImage_(ImagePointer, x, y);
    return state;
}

// ---- The hooks -------------------------------------------------------------------------------------

int TGamePlayfield::MyGui() {
    // Without a loaded logo nothing is added.
    if (!LogoPicture) return 0;
    LogoPicture->AddLast(this, -1);
    LogoPicture->MidPosx(50);
    LogoPicture->MidPosy(29);
    return 0;
}

// Each slider that exists gets its default drawing switched off and takes the big surface and knob
// images, with offsets of -30 and -14 and a ghost tint of 128 in every channel. A null slider is
// skipped.
int TGamePlayfield::SkinJob() {
    const auto image = [](const char* path) { return ResourceManager->Image(path, -1); };
    for (const auto& slider : {MusicSlider, SfxSlider}) {
        if (!slider) continue;
        slider->DefaultRender = 0;
        slider->SurfaceImagePointer = image("gfx/gui/slidersurfacebig.png");
        slider->SurfaceImageCorrectionX = slider->SurfaceImageCorrectionY = -30;
        slider->SliderImagePointer = image("gfx/gui/sliderbig.png");
        slider->SliderImageMouseOverPointer = image("gfx/gui/sliderbigmouseover.png");
        slider->SliderImageCorrectionX = slider->SliderImageCorrectionY = -14;
        slider->SliderImageGhostRed = slider->SliderImageGhostGreen = slider->SliderImageGhostBlue = 128;
        // Title and text share one colour, and each ghost component is half of it: 64/160/255
        // becomes 32/80/128.
        slider->TitleRed = 64;
        slider->TitleGreen = 160;
        slider->TitleBlue = 255;
        slider->TitleGhostRed = 32;
        slider->TitleGhostGreen = 80;
        slider->TitleGhostBlue = 128;
        slider->TextRed = 64;
        slider->TextGreen = 160;
        slider->TextBlue = 255;
        slider->TextGhostRed = 32;
        slider->TextGhostGreen = 80;
        slider->TextGhostBlue = 128;
    }
    return 0;
}

// Builds a new picture on page 0 inside the help box, then two arrows on this playfield that page
// it. Both arrows sit 198 pixels below the box's y.
int TGamePlayfield::OnHelp() {
    if (!HelpBox) return 0;
    const auto picture = New<THelpPicture>();
    picture->x = picture->y = 0;
    picture->ImagePointer = HelpPageImage(0);
    picture->Blend = platform::AlphaBlend;
    HelpBox->AddItem(picture, 0);

    const auto arrow = [&](const char* image, const char* highlighted) {
        const auto button = New<THelpButton>();
        button->AddLast(this, -1);
        button->ImagePointer = LoadResourceImage(image, platform::DefaultImageFlags);
        button->ImagePointerMouseOver = LoadResourceImage(highlighted, platform::DefaultImageFlags);
        button->Blend = platform::LightBlend;
        button->y = HelpBox->y + 198;
        button->Picture = picture;
        button->GuiKeyboardSupportEnabled = 1;
        return button;
    };
    // The back arrow sits 22 pixels in from the box's left edge and pages backward. The forward
    // arrow keeps the default Browse of 1.
    const auto back = arrow("gfx/help/abck.png", "gfx/help/abckovr.png");
    back->x = HelpBox->x + 22;
    back->Browse = -1;
    const auto forward = arrow("gfx/help/afwr.png", "gfx/help/afwrovr.png");
    // The arrow is right-aligned with the same 22-pixel margin. Example: a box at x 100 that is
    // 600 wide, with a 40-pixel arrow, puts the arrow at 100 + 600 - 40 - 22 = 638.
    forward->x = HelpBox->x + float(HelpBox->Width) - float(forward->GetWidth()) - 22;
    return 0;
}

namespace {

// Heading selects the text font and text colour; otherwise the line uses the item font and the
// highlight colour.
struct CreditLine {
    bool Heading;
    const char* Text;
    int Gap;  // pixels below the line
};

// Credited by role: the team and the framework, not people.
constexpr std::array<CreditLine, 20> kCreditLines{{
    {true, "BRINMOOR PRESENTS", 0},
    {false, "QUELLAR", 8},
    {true, "POWERED BY", 0},
    {false, "THE BRINMOOR GAME FRAMEWORK", 16},
    {true, "CODING BY", 0},
    {false, "THE BRINMOOR PROGRAMMING TEAM", 8},
    {true, "GRAPHICS BY", 0},
    {false, "THE BRINMOOR ART TEAM", 8},
    {true, "MUSIC BY", 0},
    {false, "THE BRINMOOR SOUND TEAM", 16},
    {true, "BRINMOOR LIKES TO THANK", 0},
    {false, "ARCADE FANS EVERYWHERE", 0},
    {false, "BUG REPORTERS", 0},
    {false, "COMMUNITY MODERATORS", 0},
    {false, "EARLY ACCESS PLAYERS", 0},
    {false, "FAMILIES AND FRIENDS", 0},
    {false, "LEVEL TESTERS", 0},
    {false, "OPEN SOURCE CONTRIBUTORS", 0},
    {false, "THE PLAYTESTING GROUP", 0},
    {false, "YOU, FOR PLAYING", 0},
}};

}  // namespace

int TGamePlayfield::OnAbout() {
    if (!CreditBox) return 0;
    CreditBox->OffsetY = 0.5f;
    CreditBox->StopY = 780;
    // Each line's y is a running total. It starts at the box height, and every line adds its own
    // height plus its Gap. A heading with Gap 0 therefore sits directly on its item, and a Gap of
    // 16 leaves extra space before the next group.
    float y = float(CreditBox->Height);  // the roll starts just below the visible area
    for (const CreditLine& credit : kCreditLines) {
        const auto line = New<mTGuiTyperLink>();
        CreditBox->AddItem(line, 0);
        // Mouse-over is switched off so the credit lines don't react to hovering.
        line->MouseOverEnabled = 0;
        line->Font = credit.Heading ? MenuTextFont : MenuItemFont;
        line->Text = credit.Text;
        const MenuColor& colour = credit.Heading ? MenuTextColor : MenuHighlightColor;
        line->Red = colour.Red;
        line->Green = colour.Green;
        line->Blue = colour.Blue;
        CreditBox->ItemMidPosX(line, 50);
        line->y = y;
        y += float(line->GetHeight() + credit.Gap);
    }
    return 0;
}

int TGamePlayfield::OnQuit() { platform::End(0); }

// Appends an image and its caption at the box's running CursorY. The cursor moves down half the
// image height, the picture is placed there, the cursor moves another half, then the caption is
// placed and the cursor moves past it. Example: a 64-pixel image with the cursor at 100 puts the
// picture at 132 and the caption at 164, and leaves the cursor at 164 plus the caption's height.
int TGamePlayfield::HelpBoxAddSprite(const platform::ImagePtr& image, const std::string& text, byte red, byte green,
                                     byte blue) {
    if (!HelpBox) return 0;
    const int half = platform::ImageHeight(image) / 2;
    HelpBox->CursorY += float(half);
    const auto picture = New<mTGuiPicture>();
    HelpBox->AddItem(picture, 0);
    picture->ImagePointer = image;
    // The picture takes the box's middle column as its x, while the caption is centred separately
    // with ItemMidPosX.
    picture->x = float(HelpBox->Width / 2);
    picture->y = HelpBox->CursorY;
    HelpBox->CursorY += float(half);
    const auto caption = New<mTGuiText>();
    HelpBox->AddItem(caption, 0);
    caption->Font = MenuItemFont;
    caption->Text = text;
    caption->Red = red;
    caption->Green = green;
    caption->Blue = blue;
    HelpBox->ItemMidPosX(caption, 50);
    caption->y = HelpBox->CursorY;
    HelpBox->CursorY += float(caption->GetHeight());
    return 0;
}
