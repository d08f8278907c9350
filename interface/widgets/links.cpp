/*
 * Implements the clickable widgets. Each Render first sets rotation, scale and, for the typing
 * links, Font, so that MouseOver measures the hit box in that font. It then picks a look from
 * MouseOver's result, hands the result to GuiHover, draws, and returns the result. RenderGhost and
 * RenderStatic draw with a fixed look and never react. The typing links reveal Text through Index,
 * which DrawTyped advances by one per drawn frame in all three render methods.
 */
#include "interface/widgets/links.h"

#include "framework/media/spriteimage.h"
#include "framework/scene/playfield.h"
#include "interface/widgets/look.h"
#include "platform/graphics.h"

#include <algorithm>

// ---- mTGuiTyperLink ---------------------------------------------------------------------------

int mTGuiTyperLink::AddLast(mTPlayfield* playfield, int page) {
    Index = 0;
    return mTGui::AddLast(playfield, page);
}

int mTGuiTyperLink::GetWidth() { return TextWidthIn(Font, Text); }
int mTGuiTyperLink::GetHeight() { return TextHeightIn(Font, Text); }
int mTGuiTyperLink::MidPosx(int percent) { return GuiMidPosX(*this, percent); }
int mTGuiTyperLink::MidPosy(int percent) { return GuiMidPosY(*this, percent); }

int mTGuiTyperLink::MouseOver() {
    // The true lets GuiReactBox also answer a right click with 2; mTGuiTyperLink2 passes false.
    return GuiReactBox(0, 0, float(platform::TextWidth(Text)), float(platform::TextHeight(Text)), true);
}

void mTGuiTyperLink::Prepare() {
    platform::SetRotation(0);
    SetScale_(ScaleX, ScaleY);
    platform::SetImageFont(Font);
}

// Example: Text "Go" with Index 0 draws nothing and sets Index 1, then draws "G" and sets 2, then
// draws "Go" on every later frame with Index staying 2.
void mTGuiTyperLink::DrawTyped() {
    const float length = float(Text.size());
    if (Index > length) Index = length;
    const int shown = TruncToInt(Index);
    DrawText_(Text.substr(0, std::size_t(shown)), x, y);
    if (std::size_t(shown) < Text.size()) Index += 1;
}

int mTGuiTyperLink::Render() {
    Prepare();
    int r = 0;
    // With MouseOverEnabled 0 neither MouseOver nor GuiHover runs, so the link keeps the normal
    // look and returns 0.
    if (MouseOverEnabled) r = MouseOver();
    if (r != 0)
        MouseOverLook(*this);
    else
        NormalLook(*this);
    if (MouseOverEnabled) GuiHover(r);
    DrawTyped();
    return r;
}

int mTGuiTyperLink::RenderGhost() {
    Prepare();
    GhostLook(*this);
    DrawTyped();
    return 0;
}

int mTGuiTyperLink::RenderStatic() {
    Prepare();
    NormalLook(*this);
    DrawTyped();
    return 0;
}

// ---- mTGuiTyperLink2 --------------------------------------------------------------------------

int mTGuiTyperLink2::MouseOver() {
    return GuiReactBox(0, 0, float(platform::TextWidth(Text)), float(platform::TextHeight(Text)), false);
}

int mTGuiTyperLink2::Render() {
    Prepare();
    const int r = MouseOver();
    if (r != 0) {
        // Reset starts at 0, so the first hover after AddLast leaves typing already under way
        // alone; clearing it makes only the first hovered frame restart the text.
        if (Reset) {
            Index = 0;
            Reset = 0;
        }
        // ApplyLook is called directly so the mouse-over colour can be scaled: for "Hi" with Index
        // 1, dim is 0.75; once Index reaches 2 the full colour shows.
        const float dim = TruncToInt(Index) == int(Text.size()) ? 1.0f : 0.75f;
        ApplyLook(*this, MouseOverBlend, MouseOverAlpha, MouseOverRed * dim, MouseOverGreen * dim, MouseOverBlue * dim);
    } else {
        NormalLook(*this);
        Reset = 1;
    }
    GuiHover(r);
    DrawTyped();
    return r;
}

// ---- mTGuiButton ------------------------------------------------------------------------------

mTGuiButton::mTGuiButton() {
    if (DefaultSpriteImage) ImagePointer = DefaultSpriteImage->ImagePointer;
    Alpha = 0.5f;
    Red = Green = Blue = 255;
}

int mTGuiButton::GetWidth() { return platform::ImageWidth(ImagePointer); }
int mTGuiButton::GetHeight() { return platform::ImageHeight(ImagePointer); }
int mTGuiButton::MidPosx(int percent) { return GuiMidPosX(*this, percent); }
int mTGuiButton::MidPosy(int percent) { return GuiMidPosY(*this, percent); }

// The hit box is the image's own pixel size.
int mTGuiButton::MouseOver() { return GuiReact(float(GetWidth()), float(GetHeight())); }

int mTGuiButton::Render() {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    platform::SetBlend(Blend);
    SetColor_(Red, Green, Blue);
    // Only the alpha shows the hover.
    const int r = GuiHover(MouseOver());
    SetAlpha_(r != 0 ? MouseOverAlpha : Alpha);
    if (ImagePointer) DrawImage_(ImagePointer, x, y);
    return r;
}

int mTGuiButton::RenderGhost() {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    GhostLook(*this);
    if (ImagePointer) DrawImage_(ImagePointer, x, y);
    return 0;
}

int mTGuiButton::RenderStatic() { return 0; }

// ---- mTGuiSkinnedButton -----------------------------------------------------------------------

mTGuiSkinnedButton::mTGuiSkinnedButton() { Red = Green = Blue = 255; }

int mTGuiSkinnedButton::GetWidth() { return platform::ImageWidth(ImagePointer); }
int mTGuiSkinnedButton::GetHeight() { return platform::ImageHeight(ImagePointer); }
int mTGuiSkinnedButton::MidPosx(int percent) { return GuiMidPosX(*this, percent); }
int mTGuiSkinnedButton::MidPosy(int percent) { return GuiMidPosY(*this, percent); }

// Left and top move the start of the box, right and bottom are taken off the image size: a 100 x
// 40 image with every margin 5 passes 5, 5, 95 and 35.
int mTGuiSkinnedButton::MouseOver() {
    return GuiReactBox(float(MouseOverCorrectionLeft), float(MouseOverCorrectionTop),
                       float(GetWidth() - MouseOverCorrectionRight), float(GetHeight() - MouseOverCorrectionBottom),
                       false);
}

// ImagePointerMouseOver is never drawn here.
void mTGuiSkinnedButton::DrawNormal(void (*look)(mTGui&)) {
    look(*this);
    if (ImagePointer) DrawImage_(ImagePointer, x, y);
}

int mTGuiSkinnedButton::Render() {
    platform::SetRotation(0);
    SetScale_(ScaleX, ScaleY);
    const int r = GuiHover(MouseOver());
    if (r != 0) {
        MouseOverLook(*this);
        // Only the mouse-over image is drawn, not the normal one beneath it.
        if (ImagePointerMouseOver) DrawImage_(ImagePointerMouseOver, x, y);
    } else {
        DrawNormal(NormalLook);
    }
    return r;
}

int mTGuiSkinnedButton::RenderGhost() {
    platform::SetRotation(0);
    SetScale_(ScaleX, ScaleY);
    DrawNormal(GhostLook);
    return 0;
}

int mTGuiSkinnedButton::RenderStatic() {
    platform::SetRotation(0);
    SetScale_(ScaleX, ScaleY);
    DrawNormal(NormalLook);
    return 0;
}
