// mTGuiGroup: a widget that owns child widgets and carries them along when it moves.
// mTGuiScrollBox: a group that works as a list box. A rectangle shows a larger world of children
// (selectable text lines, or a page of word-wrapped words) through a camera, clipped to the
// rectangle, with scroll bars that appear only when the world is taller or wider than the box,
// optional arrow buttons at the ends of the bars, single or multiple selection and OnSelect.
// The bars, lines, words and arrow buttons below work directly on their box; the box draws them,
// they sit on no page themselves.
//
// Children hold their box weakly (the box owns them), so a box and its parts never keep each
// other alive. A part whose box is gone does nothing.
//
// Scroll ranges (world size minus box size) of 0 or less mean there is nothing to scroll: the
// camera then stays at 0 and no knob arithmetic divides by them.
#pragma once
#include "framework/gui/gui.h"
#include "framework/list.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"

#include <memory>
#include <string>

class mTGuiScrollBox;

class mTGuiGroup : public mTGui {
public:
    mTList<mTGui> Guilist;
    float PreviousX = 0;  // the group's position at the last follow step
    float PreviousY = 0;

    int Render() override;  // follow, then every enabled child's Render in list order
    // Moves the children by the group's motion since the last follow step.
    virtual int AutoFollow();
    virtual int ScrollX(float d);  // moves every child
    virtual int ScrollY(float d);
};

// What both scroll bars share: the knob's size and place from the box's camera, dragging the
// knob, and the looks. Each bar names its axis.
class mTGuiScrollBoxBar : public mTGui {
public:
    byte FollowMouse = 0;      // 1 while the knob is dragged
    int PreviousPosition = 0;  // last pointer position along the bar while dragging; 0 = none yet
    std::weak_ptr<mTGuiScrollBox> ScrollBox;

    int Render() override;
    int OnMouseHit1() override;  // the drag step
    int RenderGhost() override;
    int RenderStatic() override;
    virtual int MouseOver();  // a press on the knob starts a drag; always 0

protected:
    mTGuiScrollBoxBar();
    struct Axis {
        bool Vertical;
        int& Track;  // the bar's length
        int& Knob;   // the knob's length
        int Thickness;
    };
    virtual Axis BarAxis() = 0;
    int Scroll(float d);  // moves the box's camera along the bar, kept in the scroll range

private:
    bool DrawTrack();  // knob size, track and knob; false without a box
    float KnobOffset(mTGuiScrollBox& box);
};

// The vertical scroll bar of a box: a track with a knob sized by the share of the world shown.
class mTGuiScrollBoxVerticalSlider : public mTGuiScrollBoxBar {
public:
    int GrabHeight = 16;  // knob height
    int Height = 0;       // track height
    int Width = 16;

    virtual int ScrollY(float d) { return Scroll(d); }

protected:
    Axis BarAxis() override { return {true, Height, GrabHeight, Width}; }
};

// The horizontal scroll bar: the vertical one on the other axis.
class mTGuiScrollBoxHorizontalSlider : public mTGuiScrollBoxBar {
public:
    int GrabWidth = 16;  // knob width
    int Height = 16;
    int Width = 0;  // track width

    virtual int ScrollX(float d) { return Scroll(d); }

protected:
    Axis BarAxis() override { return {false, Width, GrabWidth, Height}; }
};

// One selectable line of a box. SelectionBarEnabled means "selected".
class mTGuiScrollBoxText : public mTGui {
public:
    mTGuiScrollBoxText();

    platform::FontPtr Font;
    int Index = 0;
    std::weak_ptr<mTGuiScrollBox> ScrollBox;
    std::string Text;
    platform::ImagePtr SelectionBarImagePointer;

    int Render() override;  // 1 clicked this frame, 3 under the pointer, else 0
    int GetHeight() override;
    int GetWidth() override;
    int OnMouseHit1() override;  // selects through the box, then the box's OnSelect
    int RenderGhost() override;
    int RenderStatic() override;
    virtual int MouseOver();
};

// One word of a box's page; not selectable.
class mTGuiScrollBoxWord : public mTGui {
public:
    platform::FontPtr Font;
    int Index = 0;
    std::weak_ptr<mTGuiScrollBox> ScrollBox;
    std::string Text;

    int Render() override;
    int GetHeight() override;
    int GetWidth() override;
    int RenderGhost() override;
    int RenderStatic() override;
};

// An arrow button at the end of a bar; held down it scrolls its box by one unit per drawn frame.
class mTGuiScrollBoxButton : public mTGui {
public:
    mTGuiScrollBoxButton();

    int Angle = 0;           // 0 right, 90 down, 180 left, 270 up
    byte CanvasEnabled = 1;  // draw the square and the arrow
    int Height = 0;
    platform::ImagePtr ImagePointer;
    platform::ImagePtr ImagePointerOver;                  // drawn instead while hovered or held
    byte PolyBlue = 255, PolyGreen = 255, PolyRed = 255;  // arrow colour
    std::string Text;                                     // not drawn
    int Width = 0;

    int GetHeight() override;
    int GetWidth() override;
    int RenderGhost() override;
    int RenderStatic() override;
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);
    virtual int MouseOver();  // 1 while the left button is held over it, 3 hovered
    virtual int Poly();       // the arrow in the current colour
    // Draws the button and, while it is held, scrolls the box by (dx, dy).
    virtual int Render2(mTGuiScrollBox& box, float dx, float dy);

private:
    void DrawCanvas(float shade);
};

class mTGuiScrollBox : public mTGuiGroup {
public:
    mTGuiScrollBox();
    void OnCreated() override;  // gives the bars their back reference

    byte AllowMultipleSelections = 0;  // 1: a click toggles a line; 0: a click selects one line
    std::shared_ptr<mTGuiScrollBoxButton> Button1, Button2, Button3, Button4;  // up, down, left, right
    int ButtonSize = 0;  // arrow button length along its bar; 0 = no buttons
    float CameraX = 0;
    float CameraY = 0;
    int CursorX = 0;  // where the next item goes (absolute widget pixels)
    int CursorY = 0;
    byte FillEnabled = 0;  // draw the background (and the outline)
    int Height = 0;
    std::shared_ptr<mTGuiScrollBoxHorizontalSlider> HorizontalSlider;
    float OutlineAlpha = 1.0f;
    int OutlineBlend = platform::SolidBlend;
    byte OutlineEnabled = 1;  // only together with the fill
    float OutlineRed = 0, OutlineGreen = 0, OutlineBlue = 0;
    platform::ImagePtr SelectionBarImagePointer;  // behind a selected line; null: a filled bar
    std::shared_ptr<mTGuiScrollBoxVerticalSlider> VerticalSlider;
    int Width = 0;
    int WorldHeight = 0;  // size of the content
    int WorldWidth = 0;

    int Render() override;
    int RenderGhost() override;
    int RenderStatic() override;

    // The four arrow buttons: up and down as wide as the vertical bar, left and right as high as
    // the horizontal bar, each size long.
    virtual int AddButtons(int size);
    // The four buttons size x size, and both bars size thick.
    virtual int AddSquareButtons(int size);
    // Appends one selectable line below the last one.
    virtual int AddText(const std::string& text, const platform::FontPtr& font);
    // Replaces the content with the text's words, wrapped to the box's width.
    virtual int AddPage(const std::string& text, const platform::FontPtr& font);
    virtual int Clear();  // no content, camera and cursor back to the box's corner
    virtual int ClearSelections();
    virtual int MouseOver();  // 3 while the pointer is over the box, else 0
    virtual int ObjectAddLast(const std::shared_ptr<mTGui>& object);
    using mTGui::OnSelect;
    // Hook: a line was clicked (its index among the box's items and its text).
    virtual int OnSelect(int index, const std::string& text);
    virtual int SelectOther(int index);  // that item alone selected
    // A click's selection: single mode clears the others first; a line that shows no selection
    // bar is never toggled.
    virtual int SelectSwitch(mTGui& item);
    virtual int UpdateButtons();  // bar lengths from the box size and the buttons

    // The scroll ranges at the box's current size (never below 0).
    float RangeX() const;
    float RangeY() const;

private:
    enum class Mode { kLive, kStatic, kGhost };
    int Draw(Mode mode);
    void Adopt(mTGui& part);
};
