// 2-D drawing: the display, the window, the global render state and the primitives.
// The render state lives here once, above the back-ends; the back-ends only draw.
#pragma once
#include "platform/image.h"
#include "platform/pixmap.h"

#include <string>
#include <vector>

namespace platform {

class Font;  // platform/font.h
using FontPtr = std::shared_ptr<Font>;

// ---- Display and window --------------------------------------------------------------------

struct DisplayMode {
    int Width = 0, Height = 0, Depth = 0, Hertz = 0;
};

DisplayMode DesktopMode();                 // refresh rate reported as 0 counts as 60
std::vector<DisplayMode> GraphicsModes();  // full-screen modes the display offers
bool GraphicsModeExists(int width, int height, int depth = 0, int hertz = 0);  // depth/hertz 0: any

// Opens graphics: depth 0 = a window, else full screen with that depth. hertz 0 = 60.
// Returns false (with one line on standard error) when they cannot be opened. A display that cannot
// switch to the mode (an X server without mode changes, a compositor that only pretends to) keeps
// a size of its own: the mode's picture is stretched over the whole screen, as a real mode change
// would show it, and GraphicsWidth, GraphicsHeight, the virtual resolution and the mouse stay in
// the mode's terms.
bool OpenGraphics(int width, int height, int depth = 0, int hertz = 60);
void CloseGraphics();
bool GraphicsOpen();
int GraphicsWidth();
int GraphicsHeight();
int GraphicsDepth();
int GraphicsHertz();  // the refresh rate the graphics were opened with

void SetWindowTitle(const std::string& title);  // also the title of every window opened later
bool SetWindowIconFromPixmap(const Pixmap& icon);
void SetWindowTopmost(bool topmost);
void ToggleWindowCaption();
void ShowMouse();
void HideMouse();

// Presents the frame. 0: at once. -1: paced to GraphicsHertz. Any other value: waits for the
// vertical blank. In all waiting cases the next refresh is GraphicsHertz away: the display's
// vertical sync is used only when its rate equals GraphicsHertz, otherwise a precise sleep.
void Flip(int sync);

// The virtual resolution: drawing coordinates stretched over the window; the mouse is reported
// in the same units. Defaults to the graphics size.
void SetVirtualResolution(float width, float height);
float VirtualResolutionWidth();
float VirtualResolutionHeight();

// ---- Render state ----------------------------------------------------------------------------

enum BlendMode : int { MaskBlend = 1, SolidBlend = 2, AlphaBlend = 3, LightBlend = 4, ShadeBlend = 5 };

// Until set: colour 255,255,255, clear and mask colour black, alpha 1, mask blend, no rotation,
// scale 1, origin and handle 0, line width 1, the default font, the viewport and virtual resolution
// the size of the graphics (both set again whenever graphics are opened).

void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetClsColor(int r, int g, int b);
void GetClsColor(int& r, int& g, int& b);
void SetMaskColor(int r, int g, int b);
void GetMaskColor(int& r, int& g, int& b);
void SetAlpha(float alpha);  // values above 1 are clamped when drawing
float GetAlpha();
void SetBlend(int mode);  // unknown modes are ignored
int GetBlend();
void SetRotation(float degrees);  // clockwise on screen
float GetRotation();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetOrigin(float x, float y);  // added to every drawing position, not to the viewport
void GetOrigin(float& x, float& y);
void SetHandle(float x, float y);  // handle for primitives (rectangles, ovals, text)
void GetHandle(float& x, float& y);
void SetViewport(int x, int y, int w, int h);  // clip rectangle in virtual coordinates
void GetViewport(int& x, int& y, int& w, int& h);
void SetLineWidth(float width);
float GetLineWidth();
void SetImageFont(const FontPtr& font);  // null: the built-in default font
FontPtr GetImageFont();

// ---- Primitives ---------------------------------------------------------------------------

void Cls();  // clears only inside the viewport
void DrawRect(float x, float y, float w, float h);
void DrawOval(float x, float y, float w, float h);
void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel = true);
void DrawPoly(const std::vector<float>& xy);  // x0, y0, x1, y1, ...; filled as a fan from the first point
// Draws a frame of an image at (x, y) through its handle with the render state. A null image
// or a frame out of range draws nothing. width/height > 0 stretch the frame to that size.
void DrawImage(const ImagePtr& image, float x, float y, int frame = 0);
void DrawImageRect(const ImagePtr& image, float x, float y, float w, float h, int frame = 0);
// Draws a sub-rectangle (sx, sy, sw, sh) of a frame into (x, y, w, h).
void DrawSubImageRect(const ImagePtr& image, float x, float y, float w, float h, float sx, float sy, float sw, float sh,
                      int frame = 0);
// Text in the image font (or the default font), one glyph per byte, drawn through the primitive handle
// with the render state. Bytes without a glyph are skipped.
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);   // the sum of the glyph advances
int TextHeight(const std::string& text);  // the font's line height

// Reads back the drawn back buffer, in the pixels of the graphics' size: the window's, or the
// full-screen mode's also where the display kept a size of its own and shows the mode's picture
// stretched over it (each pixel is then read where the stretch put its centre).
Pixmap GrabPixmap(int x, int y, int w, int h);

}  // namespace platform
