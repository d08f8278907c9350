// Display-only widgets: a text, a line, a filled rectangle, a picture, a horizontal separator and a
// level bar. None of them tests the mouse or the keys or calls a hook; each draws itself in its
// normal look (Render, RenderStatic) or its ghost look (RenderGhost). Positions are widget units
// that the drawing helpers of mTGui scale by the playfield's scale and zoom.
#pragma once
#include "framework/gui/gui.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image.h"

#include <string>

class mTGuiText : public mTGui {
public:
    mTGuiText();

    platform::FontPtr Font;  // null: the platform's default font
    float Rotation = 0;
    std::string Text;

    int Render() override;
    int GetHeight() override;  // of Text in Font
    int GetWidth() override;
    int RenderGhost() override;
    int RenderStatic() override;
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);

private:
    void Draw(void (*look)(mTGui&));
};

class mTGuiLine : public mTGui {
public:
    float LineWidth = 1;  // widget units; scaled by the widget's and the playfield's x scale
    int x1 = 0;           // the end point, in widget units of the playfield (not relative to x, y)
    int y1 = 0;

    int Render() override;
    int RenderGhost() override;
    int RenderStatic() override;

protected:
    // Line width and scale for a line of widget units, from (Int(x), Int(y)) to (toX, toY) with the
    // last pixel drawn; the look is already set.
    void DrawLineTo(int toX, int toY);

private:
    void Draw(void (*look)(mTGui&));
};

class mTGuiRectangle : public mTGui {
public:
    mTGuiRectangle();

    int Height = 0;
    float Rotation = 0;
    int Width = 0;

    int Render() override;
    int RenderGhost() override;
    int RenderStatic() override;

private:
    void Draw(void (*look)(mTGui&));
};

class mTGuiPicture : public mTGui {
public:
    mTGuiPicture();

    platform::ImagePtr ImagePointer;  // the default sprite image's 1 x 1 pixel at first; null draws nothing
    float Rotation = 0;

    int Render() override;
    int GetHeight() override;  // of the image; 0 without one
    int GetWidth() override;
    int RenderGhost() override;
    int RenderStatic() override;
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);

private:
    void Draw(void (*look)(mTGui&));
};

// A horizontal line Width units long from (x, y). It is a line whose end point follows its own
// position, so the separator uses the line's LineWidth and ignores x1, y1.
class mTGuiSeparator : public mTGuiLine {
public:
    int Width = 0;

    int Render() override;
    int GetHeight() override;  // Int(LineWidth)
    int GetWidth() override;   // Width
    int RenderGhost() override;
    int RenderStatic() override;

private:
    void Draw(void (*look)(mTGui&));
};

// A bar filled to Value of Maximum over a background rectangle.
class mTGuiVU : public mTGui {
public:
    mTGuiVU();

    int Height = 4;
    int Maximum = 100;
    int Width = 100;
    int Value = 0;
    float VUAlpha = 1;
    int VUBlend = platform::AlphaBlend;
    float VUBlue = 0;
    float VUGreen = 0;
    float VURed = 255;

    int Render() override;
    int GetHeight() override;    // Height
    int GetWidth() override;     // Width
    int RenderGhost() override;  // the background only
    virtual int MidPosx(int percent);
    virtual int MidPosy(int percent);

    // The width of the filled part: Int(Value / (Maximum / Width)) below the full bar, the full
    // Width from there on, 0 for a Value of 0 or less or a Width of 0 or less.
    int BarWidth() const;
};
