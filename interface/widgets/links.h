// The clickable widgets: two typing text links, an image button and a skinned button.
//
// All four share one interaction contract (mTGui::GuiReactBox), run once per drawn frame by Render:
// nothing while the page's widget fades are not exactly 1; with the mouse in charge and the pointer
// strictly inside the hit box, OnMouseOver, then a left click calls OnMouseHit1, plays the click
// sound and gives 1 (the typing link alone also takes a right click: OnMouseHit2, the right-click
// sound, 2); otherwise 3. Away from the box, a focused widget still answers the confirm key or a
// joystick button (click sound first, then OnMouseHit1). The hover sound plays once when the
// pointer or the focus arrives.
#pragma once
#include "framework/gui/gui.h"
#include "platform/font.h"
#include "platform/image.h"

#include <string>

// Text that types itself in, one character per drawn frame. Hit box: the whole text, also while
// only part of it shows.
class mTGuiTyperLink : public mTGui {
public:
    platform::FontPtr Font;     // null: the platform's default font
    float Index = 0;            // characters shown so far
    byte MouseOverEnabled = 1;  // 0: never reacts, always the normal look
    std::string Text;

    int Render() override;
    int AddLast(mTPlayfield* playfield, int page) override;  // restarts the typing
    int GetHeight() override;
    int GetWidth() override;
    int RenderGhost() override;
    int RenderStatic() override;
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);
    // 0 inactive or away, 1 activated this frame, 2 right-clicked this frame, 3 hovered or focused.
    // Measures in the current font (Render selects Font first).
    virtual int MouseOver();

protected:
    // Font, scale and rotation for drawing the text.
    void Prepare();
    // Draws the typed part at (x, y) and types one more character. A text made shorter than the
    // typed count pulls the count back to its length.
    void DrawTyped();
};

// A typing link that retypes its text every time the pointer or the focus comes onto it; no right
// click, and MouseOverEnabled has no effect. While it types under the pointer its colour is three
// quarters of the mouse-over colour.
class mTGuiTyperLink2 : public mTGuiTyperLink {
public:
    byte Reset = 0;  // set while the pointer is away: the next hover retypes

    int Render() override;
    int MouseOver() override;  // 0, 1 or 3
};

// An image, half transparent until hovered. Hit box: the image.
class mTGuiButton : public mTGui {
public:
    mTGuiButton();

    platform::ImagePtr ImagePointer;  // the default sprite image's 1 x 1 pixel at first

    int Render() override;
    int GetHeight() override;
    int GetWidth() override;
    int RenderGhost() override;
    int RenderStatic() override;  // draws nothing
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);
    virtual int MouseOver();
};

// An image that is swapped for another while hovered or focused. The hit box is the normal image
// shrunk by the four margins (image pixels, scaled with the widget).
class mTGuiSkinnedButton : public mTGui {
public:
    mTGuiSkinnedButton();

    platform::ImagePtr ImagePointer;           // normal, static and ghost looks
    platform::ImagePtr ImagePointerMouseOver;  // hovered or focused; null draws nothing then
    int MouseOverCorrectionLeft = 0;
    int MouseOverCorrectionRight = 0;
    int MouseOverCorrectionTop = 0;
    int MouseOverCorrectionBottom = 0;

    int Render() override;
    int GetHeight() override;
    int GetWidth() override;
    int RenderGhost() override;
    int RenderStatic() override;
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);
    virtual int MouseOver();

private:
    void DrawNormal(void (*look)(mTGui&));
};
