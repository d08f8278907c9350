/*
 * Keeps the shared list of offered screen modes. Appending drops modes the display cannot show and
 * exact repeats. The sort reorders entries by exchanging their values in place. The text helper
 * formats one entry for the resolution slider.
 */
#include "interface/video/screenmodes.h"

#include "platform/graphics.h"

#include <utility>

int ScreenModeAppend(int width, int height, int depth, int hertz) {
    // Both refusals return 0, the same as a success, so callers cannot tell whether the mode was
    // added.
    if (!GraphicsModeAvailable(width, height, depth, hertz) || ScreenModeListed(width, height, depth, hertz)) return 0;
    auto mode = New<mTScreenmode>();
    mode->Width = width;
    mode->Height = height;
    mode->Depth = depth;
    mode->Hertz = hertz;
    ScreenModeList.push_back(mode);
    return 0;
}

byte ScreenModeListed(int width, int height, int depth, int hertz) {
    for (const auto& m : ScreenModeList)
        if (m->Width == width && m->Height == height && m->Depth == depth && m->Hertz == hertz) return 1;
    return 0;
}

int SwapScreenModes(int i) {
    // The last index has no successor, so i = size - 1 does nothing, and so does any i on an empty
    // list.
    if (i < 0 || std::size_t(i) + 1 >= ScreenModeList.size()) return 0;
    mTScreenmode& a = *ScreenModeList[std::size_t(i)];
    mTScreenmode& b = *ScreenModeList[std::size_t(i) + 1];
    std::swap(a.Width, b.Width);
    std::swap(a.Height, b.Height);
    std::swap(a.Depth, b.Depth);
    std::swap(a.Hertz, b.Hertz);
    return 0;
}

int SortScreenModes() {
    const int count = int(ScreenModeList.size());
    // There are as many passes as entries, so a mode can travel all the way from first place to
    // last.
    for (int pass = 0; pass < count; ++pass) {
        for (int i = 0; i + 1 < count; ++i) {
            // The swap exchanges the values, so a and b still name entries i and i + 1.
            const mTScreenmode& a = *ScreenModeList[std::size_t(i)];
            const mTScreenmode& b = *ScreenModeList[std::size_t(i) + 1];
            // Traced: 1024 x 768 before 800 x 600 swaps. 1024 x 600 before 800 x 768 stays, since
            // it is larger in only one dimension.
            if (a.Width > b.Width && a.Height > b.Height) SwapScreenModes(i);
            if (a.Width == b.Width && a.Height == b.Height && a.Hertz > b.Hertz) SwapScreenModes(i);
        }
    }
    return 0;
}

std::string ResolutionText(const mTScreenmode& mode) {
    std::string text = std::to_string(mode.Width) + " x " + std::to_string(mode.Height);
    if (mode.Depth != 0) text += ", " + std::to_string(mode.Depth) + " Bit, ";
    // Without a depth the rate would run into the height ("768" + "60Hz").
    else if (mode.Hertz != 0)
        text += ", ";
    if (mode.Hertz != 0) text += std::to_string(mode.Hertz) + "Hz";
    return text;
}
