/*
 * Draws the display-only widgets, each through one private Draw that sets rotation, scale and font
 * where the widget has them, applies the normal or ghost look it is handed, then makes a single
 * draw call at the widget's position. Render and RenderStatic share the normal look, RenderGhost
 * uses the ghost one, and every render method returns 0. The separator reuses the line's width
 * handling, and the level bar draws its filled part over its background in its own VU colours.
 */
#include "interface/widgets/simple.h"

#include "framework/media/spriteimage.h"
#include "framework/scene/playfield.h"
#include "interface/widgets/look.h"
#include "platform/graphics.h"

// ---- mTGuiText --------------------------------------------------------------------------------

mTGuiText::mTGuiText() {
    // Text starts white in its normal look and mid grey in its ghost look.
    Red = Green = Blue = 255;
    GhostRed = GhostGreen = GhostBlue = 128;
}

void mTGuiText::Draw(void (*look)(mTGui&)) {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(Rotation);
    platform::SetImageFont(Font);
    look(*this);
    DrawText_(Text, x, y);
}

// The comma operator runs the void Draw and then yields 0 as the result.
int mTGuiText::Render() { return Draw(NormalLook), 0; }
int mTGuiText::RenderGhost() { return Draw(GhostLook), 0; }
int mTGuiText::RenderStatic() { return Draw(NormalLook), 0; }
int mTGuiText::GetWidth() { return TextWidthIn(Font, Text); }
int mTGuiText::GetHeight() { return TextHeightIn(Font, Text); }
int mTGuiText::MidPosx(int percent) { return GuiMidPosX(*this, percent); }
int mTGuiText::MidPosy(int percent) { return GuiMidPosY(*this, percent); }

// ---- mTGuiLine --------------------------------------------------------------------------------

void mTGuiLine::DrawLineTo(int toX, int toY) {
    platform::SetScale(1, 1);
    platform::SetLineWidth(LineWidth * ScaleX * ScaleFactorX());
    DrawLine_(TruncToInt(x), TruncToInt(y), toX, toY, 1);
}

void mTGuiLine::Draw(void (*look)(mTGui&)) {
    platform::SetRotation(0);
    look(*this);
    // The end point is used as stored, so moving the line's x, y moves only its start.
    DrawLineTo(x1, y1);
}

int mTGuiLine::Render() { return Draw(NormalLook), 0; }
int mTGuiLine::RenderGhost() { return Draw(GhostLook), 0; }
int mTGuiLine::RenderStatic() { return Draw(NormalLook), 0; }

// ---- mTGuiRectangle ---------------------------------------------------------------------------

mTGuiRectangle::mTGuiRectangle() { Red = Green = Blue = 255; }

void mTGuiRectangle::Draw(void (*look)(mTGui&)) {
    platform::SetRotation(Rotation);
    look(*this);
    SetScale_(ScaleX, ScaleY);
    DrawRect_(x, y, Width, Height);
}

int mTGuiRectangle::Render() { return Draw(NormalLook), 0; }
int mTGuiRectangle::RenderGhost() { return Draw(GhostLook), 0; }
int mTGuiRectangle::RenderStatic() { return Draw(NormalLook), 0; }

// ---- mTGuiPicture -----------------------------------------------------------------------------

mTGuiPicture::mTGuiPicture() {
    // Without a default sprite image the picture starts with no image and draws nothing until one
    // is set.
    if (DefaultSpriteImage) ImagePointer = DefaultSpriteImage->ImagePointer;
    Red = Green = Blue = 255;
}

void mTGuiPicture::Draw(void (*look)(mTGui&)) {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(Rotation);
    look(*this);
    if (ImagePointer) DrawImage_(ImagePointer, x, y);
}

int mTGuiPicture::Render() { return Draw(NormalLook), 0; }
int mTGuiPicture::RenderGhost() { return Draw(GhostLook), 0; }
int mTGuiPicture::RenderStatic() { return Draw(NormalLook), 0; }
int mTGuiPicture::GetWidth() { return platform::ImageWidth(ImagePointer); }
int mTGuiPicture::GetHeight() { return platform::ImageHeight(ImagePointer); }
int mTGuiPicture::MidPosx(int percent) { return GuiMidPosX(*this, percent); }
int mTGuiPicture::MidPosy(int percent) { return GuiMidPosY(*this, percent); }

// ---- mTGuiSeparator ---------------------------------------------------------------------------

void mTGuiSeparator::Draw(void (*look)(mTGui&)) {
    platform::SetRotation(0);
    look(*this);
    // The end shares the start's y, so the separator is always horizontal; x is widened to double
    // before Width is added, then truncated like the start.
    DrawLineTo(TruncToInt(double(x) + Width), TruncToInt(y));
}

int mTGuiSeparator::Render() { return Draw(NormalLook), 0; }
int mTGuiSeparator::RenderGhost() { return Draw(GhostLook), 0; }
int mTGuiSeparator::RenderStatic() { return Draw(NormalLook), 0; }
int mTGuiSeparator::GetWidth() { return Width; }
// A fractional width is cut off: a LineWidth of 2.7 reports a height of 2.
int mTGuiSeparator::GetHeight() { return TruncToInt(LineWidth); }

// ---- mTGuiVU ----------------------------------------------------------------------------------

mTGuiVU::mTGuiVU() {
    Red = 128;
    Green = Blue = 0;
    GhostRed = 64;
    GhostGreen = GhostBlue = 0;
}

int mTGuiVU::BarWidth() const {
    if (Value <= 0 || Width <= 0) return 0;
    // The ratio is Maximum per pixel: Maximum 100 over Width 50 gives 2, so Value 30 fills 15
    // pixels and any Value from 100 up fills all 50.
    const float ratio = float(Maximum) / float(Width);
    // ratio is positive here whenever the first branch is taken, so the division is defined.
    if (float(Value) < float(Width) * ratio) return TruncToInt(float(Value) / ratio);
    // A Maximum of 0 or less also lands here: the ratio is then 0 or negative, Width * ratio is
    // not above a positive Value, and the full Width is returned.
    return Width;
}

int mTGuiVU::Render() {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    NormalLook(*this);
    // The background is drawn first in the widget's own colours, so the bar drawn next in the VU
    // colours covers its left part.
    DrawRect_(x, y, Width, Height);
    if (const int bar = BarWidth(); bar > 0) {
        ApplyLook(*this, VUBlend, VUAlpha, VURed, VUGreen, VUBlue);
        DrawRect_(x, y, bar, Height);
    }
    return 0;
}

int mTGuiVU::RenderGhost() {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    GhostLook(*this);
    DrawRect_(x, y, Width, Height);
    return 0;
}

int mTGuiVU::GetWidth() { return Width; }
int mTGuiVU::GetHeight() { return Height; }
int mTGuiVU::MidPosx(int percent) { return GuiMidPosX(*this, percent); }
int mTGuiVU::MidPosy(int percent) { return GuiMidPosY(*this, percent); }
