// Graphics utilities shared by the framework, the menus, the video settings window and the update
// manager: desktop and aspect-ratio queries, graphics-mode tests, a one-level save and restore of
// the render state, image utilities (flash masks, greyscale, rounded boxes drawn in software,
// rectangle copies, numbered frame sequences), text measuring and word wrapping, gradients, a
// progress bar, screenshots and the window icon; and two small classes: mTScreenmode and mTSprite.
#pragma once
#include "framework/object.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/pixmap.h"

#include <string>
#include <vector>

// ---- Desktop and screen modes ----------------------------------------------------------------

inline int DesktopWidth = 0;
inline int DesktopHeight = 0;
inline int DesktopDepth = 0;
inline int DesktopHertz = 0;
// Reads the desktop globals from the desktop's current display mode (once, at program start).
void ReadDesktopMode();

// "4:3", "5:4", "16:9", "16:10" by integer divisions in that order, else "".
std::string AspectRatioName(int width, int height);
std::string DesktopAspectRatioName();
byte HertzAvailable(int hertz);
byte ModesReportHertz();
byte GraphicsModeAvailable(int width, int height, int depth, int hertz);
// Opens the display; a hertz of 0 becomes 60. Returns 0.
int OpenGraphics(int width, int height, int depth, int hertz, int flags);
int LogGraphicsModes();

class mTScreenmode : public mTObject {
public:
    int Height = 0;
    int Width = 0;
    int Depth = 0;
    int Hertz = 0;
    int Flags = 0;
};

// ---- Render state ----------------------------------------------------------------------------

// One level deep: each push overwrites the earlier save.
void PushRenderState();
void PopRenderState();
// Negative origins shrink the size instead (to 0 at the least), then the viewport is set.
void SetViewportClipped(int x, int y, int width, int height);
// Clears the whole screen in a colour, leaving the render state as it was.
void ClsColor(int red, int green, int blue);

// ---- Images ------------------------------------------------------------------------------------

// Every pixel of the frame white (or the mean grey), alpha kept. Return 0.
int ImageWhiteMask(const platform::ImagePtr& image, int frame);
int ImageGreyscale(const platform::ImagePtr& image, int frame);
// A one-frame width x height image holding the rectangle of frame 0 at x, y, cut to the source;
// nothing is copied when x or y is negative or outside. Null for a null image or an empty size.
platform::ImagePtr CopyImageRect(const platform::ImagePtr& image, int x, int y, int width, int height);
// A filled box with rounded corners (quarter ovals of corner / 2 radius) in one colour on a
// transparent background, drawn in software; the image is masked and filtered.
platform::Pixmap MakeBoxPixmap(int width, int height, int corner, int red, int green, int blue);
platform::ImagePtr MakeBoxImage(int width, int height, int corner, int red, int green, int blue);
// An animation image of base0000.ext, base0001.ext ... (plain files, no container). Raises
// mTRuntimeError "<base>xxxx<ext> could not be opened!" when frame 0 is missing.
platform::ImagePtr LoadAnimImageSequence(const std::string& path, int flags, byte centre);

// Small pixmap helpers.
platform::Pixmap BlankPixmap(int width, int height);
void PastePixmap(platform::Pixmap& into, const platform::Pixmap& from, int x, int y);

// ---- Text ----------------------------------------------------------------------------------------

// The summed widths of each character before the first stop character, in the given font (the
// current font is restored).
int TextWidthBefore(const std::string& text, char stop, const platform::FontPtr& font);
// Lines of words that fit the width (each line ends with a space); see the word-wrap rules.
std::vector<std::string> WordWrap(const std::string& text, int width, const platform::FontPtr& font = nullptr);

// ---- Gradients and bars ----------------------------------------------------------------------

int DrawGradient(float x, float y, float width, float height, float r1, float g1, float b1, float r2, float g2,
                 float b2, float scale1, float scale2, float alpha);
int DrawGradientBox(float x, float y, float width, float height, float r1, float g1, float b1, float r2, float g2,
                    float b2, float scale1, float scale2, float alpha, int redOffset, int greenOffset,
                    int blueOffset);
// The filled width of a progress bar: value * width / maximum, the full width from the maximum on,
// 0 for a value of 0 or less.
int ProgressBarFill(int value, int maximum, int width);
int DrawProgressBar(float x, float y, float width, float height, int value, int maximum, byte red, byte green,
                    byte blue);

// ---- Files ----------------------------------------------------------------------------------------

int SaveImagePNG(const platform::ImagePtr& image, const std::string& path);
int SaveImageJPG(const platform::ImagePtr& image, const std::string& path, int quality = 75);
platform::Pixmap GrabScreen();
int ScreenshotPNG(const std::string& path);
int ScreenshotJPG(const std::string& path, int quality = 75);
// The window icon from an icon file ("quellar.ico" in the program folder); 0 when the file is
// missing or not an icon (the window keeps its default icon), 1 when set.
byte SetWindowIcon(const std::string& path = "quellar.ico");

// ---- Plain sprite -------------------------------------------------------------------------------

class mTSprite : public mTObject {
public:
    float Alpha = 1.0f;
    int Blend = 3;
    float Blue = 255.0f;
    int FramePointer = 0;
    float Green = 255.0f;
    platform::ImagePtr ImagePointer;
    std::string Name;
    float Red = 255.0f;
    float Rotation = 0.0f;
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;
    float x = 0.0f, y = 0.0f, z = 0.0f;

    // Sets blend, alpha, colour, scale and rotation from the fields and draws the frame at x, y.
    virtual void Render();
    virtual void Update() {}
};
