// The display and the program's window: the desktop's mode and aspect ratio, graphics-mode tests,
// opening the graphics, the mode record mTScreenmode, the window icon and the window's style.
#pragma once
#include "framework/object.h"

#include <string>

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

// ---- The window ------------------------------------------------------------------------------

// The window icon from an icon file ("quellar.ico" in the program folder); 0 when the file is
// missing or not an icon (the window keeps its default icon), 1 when set.
byte SetWindowIcon(const std::string& path = "quellar.ico");
void SetWindowTopmost();
void SetWindowNotTopmost();
void RemoveWindowCaption();  // toggles the window's caption and frame
