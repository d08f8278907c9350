// mTGuiCombo: a one-line field showing the chosen text, a drop-down button beside it and a
// drop-down list (a scroll box) below it. While the list is open it is the playfield's
// GuiLastObject: every other widget of the page is drawn without reacting and the list is drawn
// last, so only the list reacts. Choosing a line closes the list; the combo reports the change
// through OnChange at its next full render.
//
// The field is sized by the line height of Font; without a font the platform's default font
// sizes it, and the list lines use the same font.
#pragma once
#include "interface/widgets/scrollbox.h"
#include "platform/graphics.h"

#include <memory>
#include <string>

// The drop-down list: remembers the chosen line and closes on a choice.
class mTGuiComboScrollBox : public mTGuiScrollBox {
public:
    int Index = 0;     // the chosen line
    std::string Text;  // the chosen text

    using mTGuiScrollBox::OnSelect;
    int OnSelect(int index, const std::string& text) override;
};

// The button that opens the list.
class mTGuiComboButton : public mTGui {
public:
    mTGuiComboButton();

    byte Checked = 0;
    platform::FontPtr Font;
    int Height = 0;
    platform::ImagePtr ImagePointer;
    platform::ImagePtr ImagePointerOver;
    byte PolyBlue = 255, PolyGreen = 255, PolyRed = 255;  // arrow colour
    std::string Text;
    int Width = 0;

    int GetHeight() override;  // the image's size when there is an image
    int GetWidth() override;
    int RenderGhost() override;
    int RenderStatic() override;
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);
    virtual int MouseOver();  // 1 on a click over it (after OnMouseHit1), 3 hovered
    virtual int Poly();       // the downward arrow in the current colour
    // Draws the button; a click opens the list and hands it the page.
    virtual int Render2(mTGuiComboScrollBox& list);

private:
    void DrawFace(const platform::ImagePtr& image, float shade);
};

class mTGuiCombo : public mTGui {
public:
    mTGuiCombo();

    std::shared_ptr<mTGuiComboButton> DropDownButton;
    platform::FontPtr Font;
    int Height = 0;        // height of the open list
    byte FillEnabled = 1;  // field background (and outline)
    int Index = 0;         // the choice seen at the last render
    float OutlineAlpha = 1.0f;
    int OutlineBlend = platform::SolidBlend;
    byte OutlineEnabled = 1;
    float OutlineRed = 0, OutlineGreen = 0, OutlineBlue = 0;
    std::shared_ptr<mTGuiComboScrollBox> ScrollBox;  // the list; Enabled 0 while closed
    int Width = 0;

    int Render() override;
    int RenderGhost() override;
    int RenderStatic() override;
    virtual int AddButtons(int size);
    virtual int AddSquareButtons(int size);
    // Adds a line to the list; the first line added is shown in the field.
    virtual int AddText(const std::string& text);
    // Closes and empties the list and the field.
    virtual int Clear();
    virtual int GetIndex();
    virtual std::string GetText();
    int OnChange() override;  // hook: the chosen line changed

private:
    enum class Mode { kLive, kStatic, kGhost };
    void DrawField(Mode mode);
    void Close();
};
