// mTGuiCheckBox: a square with a label that toggles on a click. Partner boxes always take the
// opposite value, so a set of boxes that name each other behaves like radio buttons.
// mTGuiVerticalSlider: a track with a knob dragged up and down; one float value, 0 at the top.
//
// Partners are held weakly: boxes of a radio set name each other, and shared links would keep the
// whole set alive for ever. A partner that is gone is skipped.
#pragma once
#include "framework/gui/gui.h"
#include "platform/font.h"
#include "platform/graphics.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class mTGuiCheckBox : public mTGui {
public:
    mTGuiCheckBox();

    byte Checked = 0;
    float CheckedAlpha = 1.0f;  // look of the square while checked
    int CheckedBlend = platform::AlphaBlend;
    float CheckedBlue = 0, CheckedGreen = 0, CheckedRed = 255;
    platform::FontPtr Font;  // label font; its height also sizes the square
    std::vector<std::weak_ptr<mTGui>> Partnerlist;
    float MouseOverTextAlpha = 1.0f;  // label while hovered (only the colour is applied)
    int MouseOverTextBlend = platform::AlphaBlend;
    float MouseOverTextBlue = 255, MouseOverTextGreen = 255, MouseOverTextRed = 255;
    std::string Text;
    float TextAlpha = 1.0f;  // label when not hovered (only the colour is applied)
    int TextBlend = platform::AlphaBlend;
    float TextBlue = 128, TextGreen = 128, TextRed = 128;
    float TextGhostAlpha = 0.25f;  // label when ghosted
    int TextGhostBlend = platform::AlphaBlend;
    float TextGhostBlue = 0, TextGhostGreen = 0, TextGhostRed = 64;

    int Render() override;     // always 0, also in the frame of a click
    int GetHeight() override;  // the label's line height
    int GetWidth() override;   // label plus square
    int RenderGhost() override;
    int RenderStatic() override;
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);
    // The standard reaction with the square as the hit box: 0, 1 (clicked, after OnMouseHit1 and
    // the click sound) or 3.
    virtual int MouseOver();
    virtual int PartnersCheck(byte value);  // every partner check box gets value

private:
    int Square();  // the square's side
    void DrawSquare(bool ghost);
    void DrawLabel(float red, float green, float blue);
};

class mTGuiVerticalSlider : public mTGui {
public:
    mTGuiVerticalSlider();

    platform::FontPtr Font;
    byte FollowMouse = 0;  // 1 while dragging
    int GrabSize = 8;      // knob height
    int Height = 16;       // track height
    std::vector<std::string> Names;
    float Position = 0;                                      // 0 .. Maximum, 0 at the top
    float SliderRed = 255, SliderGreen = 0, SliderBlue = 0;  // knob colour, not faded
    std::function<void(float)> Sync;                         // receives Position at every render
    float TextBlue = 0, TextGreen = 255;
    int TextOffsetX = 0, TextOffsetY = 0;
    float TextRed = 255;
    int PreviousMouse = 0;      // last mouse y while dragging; 0 = none
    int PreviousPosition = -1;  // rounded Position at the last render; -1 = not yet known
    std::string Text;           // prefix of the value text
    byte TextCenter = 1;
    byte TextEnabled = 0;
    int Width = 0;
    int Maximum = 100;

    // Keys that step a focused slider: up lowers the value (the knob rises), down raises it.
    static constexpr int kKeyLower = 38, kKeyRaise = 40;

    int Render() override;
    int GetHeight() override;
    int GetWidth() override;
    int Keyboard() override;     // only the horizontal focus moves: up and down step the value
    int OnMouseHit1() override;  // the drag step
    int RenderGhost() override;
    int RenderStatic() override;
    virtual int MouseOver();  // draws the knob's highlight, may start a drag; always 0
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);
    int OnChange() override;  // hook: the rounded position changed
    int OnStatic() override;  // hook: every drawn frame while not dragging
    virtual int PositionText();
    virtual int ScrollY(float delta);
    // Names from the text cut at the separator; one position per name, each an equal share of
    // the track.
    virtual int SetNames(const std::string& text, const std::string& separator);

    float KnobOffset() const;  // 0 when there is no travel or no range

private:
    void DrawTrackAndKnob();
};
