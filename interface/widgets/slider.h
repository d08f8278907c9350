// mTGuiHorizontalSlider: a track with a knob whose value, Position, runs from 0 to Maximum. The
// knob is dragged by the pointer's motion (not to the pointer), or stepped by the left and right
// cursor keys (37, 39) and the stick while the slider has the focus. A list of names turns every
// whole position into a named choice ("OFF,ON"). Menus subclass it and react in OnChange and
// OnStatic; a slider may also hand its value on every drawn frame to typed setters (SyncByte,
// SyncInt, SyncFloat), which is how settings are bound to it.
//
// The track and knob are rectangles (DefaultRender) and/or images. A knob image also wants a
// mouse-over knob image; without one the plain knob image stands in while hovered or dragged.
// A Maximum of 0 or a track no wider than the knob leaves the knob at the track's left end and
// makes dragging do nothing (there is no span to move it over).
#pragma once
#include "framework/gui/gui.h"
#include "platform/graphics.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Font;
}

class mTGuiHorizontalSlider : public mTGui {
public:
    mTGuiHorizontalSlider();

    byte DefaultRender = 1;                // the built-in track and knob rectangles
    std::shared_ptr<platform::Font> Font;  // title and value text; null: the default font
    byte FollowMouse = 0;                  // 1 while the knob is being dragged
    int GrabSize = 8;                      // knob width
    int Height = 16;                       // track and knob height
    std::vector<std::string> Names;        // position names; empty: a plain number slider
    float Position = 0;                    // the value, 0 .. Maximum
    byte RePosition = 0;                   // snap Position to whole numbers when not dragging (always with Names)
    // Knob rectangle looks.
    float SliderAlpha = 1;
    int SliderBlend = platform::AlphaBlend;
    float SliderRed = 255, SliderGreen = 0, SliderBlue = 0;
    float SliderGhostAlpha = 0.25f;
    int SliderGhostBlend = platform::AlphaBlend;
    float SliderGhostRed = 128, SliderGhostGreen = 0, SliderGhostBlue = 0;
    // Knob image and its looks.
    float SliderImageAlpha = 1;
    int SliderImageBlend = platform::AlphaBlend;
    std::shared_ptr<platform::Image> SliderImagePointer;
    float SliderImageRed = 255;
    int SliderImageCorrectionX = 0, SliderImageCorrectionY = 0;  // offset from the knob position
    float SliderImageGreen = 255, SliderImageBlue = 255;
    float SliderImageGhostAlpha = 1;
    int SliderImageGhostBlend = platform::AlphaBlend;
    float SliderImageGhostRed = 128, SliderImageGhostGreen = 128, SliderImageGhostBlue = 128;
    float SliderImageMouseOverAlpha = 1;
    int SliderImageMouseOverBlend = platform::AlphaBlend;
    std::shared_ptr<platform::Image> SliderImageMouseOverPointer;
    float SliderImageMouseOverRed = 255, SliderImageMouseOverGreen = 255, SliderImageMouseOverBlue = 255;
    float SliderMouseOverAlpha = 1;
    int SliderMouseOverBlend = platform::AlphaBlend;
    float SliderMouseOverRed = 255, SliderMouseOverGreen = 0, SliderMouseOverBlue = 0;
    // Track image (drawn under everything) and its looks.
    float SurfaceImageAlpha = 1;
    int SurfaceImageBlend = platform::AlphaBlend;
    std::shared_ptr<platform::Image> SurfaceImagePointer;
    float SurfaceImageRed = 255;
    int SurfaceImageCorrectionX = 0, SurfaceImageCorrectionY = 0;  // offset from (x, y)
    float SurfaceImageGreen = 255, SurfaceImageBlue = 255;
    float SurfaceImageGhostAlpha = 0.25f;
    int SurfaceImageGhostBlend = platform::AlphaBlend;
    float SurfaceImageGhostRed = 128, SurfaceImageGhostGreen = 128, SurfaceImageGhostBlue = 128;
    // Receivers of the value at every drawn frame (not while ghosted): Round(Position) & 255,
    // Position / SyncFloatDivider (unrounded; a divider of 0 counts as 1), Round(Position).
    std::function<void(byte)> SyncByte;
    std::function<void(float)> SyncFloat;
    int SyncFloatDivider = 1;
    std::function<void(int)> SyncInt;
    // Value text and title looks.
    float TextAlpha = 1;
    int TextBlend = platform::AlphaBlend;
    float TextBlue = 0, TextGreen = 255;
    int TextX = 0, TextY = 0;  // offset when centred, else the absolute position
    float TextRed = 255;
    float TitleAlpha = 1;
    int TitleBlend = platform::AlphaBlend;
    float TitleBlue = 255, TitleGreen = 255;
    float TextGhostAlpha = 0.25f;
    int TextGhostBlend = platform::AlphaBlend;
    float TextGhostBlue = 0, TextGhostGreen = 128, TextGhostRed = 128;
    float TitleGhostAlpha = 0.25f;
    int TitleGhostBlend = platform::AlphaBlend;
    float TitleGhostBlue = 128, TitleGhostGreen = 128, TitleGhostRed = 128;
    int TitleX = 0, TitleY = 0;  // absolute position of the title
    float TitleRed = 255;
    std::string Title;
    byte TitleEnabled = 0;
    int PreviousMouse = 0;      // last pointer x seen while dragging; 0: none yet
    int PreviousPosition = -1;  // Round(Position) at the last render; -1: not known yet
    std::string Text;           // prefix of the value text
    byte TextCenter = 1;        // centre the value text on the track
    byte TextEnabled = 0;
    int Width = 0;      // track width
    int Maximum = 100;  // highest position

    int Render() override;
    int GetHeight() override { return Height; }
    int GetWidth() override { return Width; }
    int Keyboard() override;     // up and down only: left and right belong to the value
    int OnMouseHit1() override;  // the drag step, every frame while dragging
    int RenderGhost() override;

    // The interaction test of a drawn frame: 3 while hovered or focused, else 0. A left click
    // on the knob starts a drag and gives 0; a slider is never activated (never 1).
    virtual int MouseOver();
    // Centres the widget at that percentage of the playfield's width / height.
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);
    // Index of the first name equal to name without regard to case; 0 when there is none.
    virtual int NameToPosition(const std::string& name);
    virtual int PositionText();
    virtual int PositionTitle();
    // The name at index in lower case; "" outside the list.
    virtual std::string PositionToName(int index);
    virtual int SliderNormal();
    virtual int SliderGhostNormal();
    virtual int SliderMouseOver();
    // Position += delta, kept within 0 .. Maximum.
    virtual int ScrollX(float delta);
    // Names = text split at every separator; Maximum = their count - 1; without a knob image the
    // knob gets an equal share of the track (set Width first).
    virtual int SetNames(const std::string& text, const std::string& separator);

    // The knob's offset from x: Position / Maximum of the track's free span.
    float KnobOffset() const;

private:
    int ChangeTest();
    void Sync();
    int KnobImage(const std::shared_ptr<platform::Image>& image, float alpha, int blend, float red, float green,
                  float blue);
    void DrawTrack(bool ghost);
    void DrawLabels(bool ghost);  // title and value text
    void KnobRect(float alpha, int blend, float red, float green, float blue);
};
using mTGuiHorizontalSliderPtr = std::shared_ptr<mTGuiHorizontalSlider>;

// What the horizontal and the vertical slider share.
// The value text: the prefix and the name at the rounded position (the whole text is "" past the
// names), or the prefix and the rounded number when there are no names.
std::string SliderValueText(const std::string& prefix, const std::vector<std::string>& names, float position);
// Draws the text in the current font centred on the slider's track (width x height from its x, y)
// and moved by (dx, dy); not centred, at (dx, dy) itself. Halvings are integer divisions.
void DrawSliderText(mTGui& slider, const std::string& text, bool centre, int width, int height, int dx, int dy);
// The change test of a drawn frame: OnChange and the click sound when Round(position) differs
// from previous; a previous of -1 (not known yet) only learns the value.
void SliderChangeTest(mTGui& slider, int& previous, float position);
// One drag step: the value follows the pointer's motion (pointer in playfield pixels along the
// track) over a free span of the track, kept within 0 .. maximum; without a span nothing moves.
// The drag ends (follow = 0) in the step that finds the left button up.
void SliderDragStep(byte& follow, int& previousMouse, int pointer, float& position, int maximum, int span);
