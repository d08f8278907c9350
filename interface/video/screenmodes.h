// The list of screen modes the video settings window offers: built from the display's modes,
// filtered by size, depth, refresh rate and aspect (AddScreenModesInRange, in video_settings.h,
// fills it through the window), and sorted smallest first.
//
// The sort is a plain bubble sort whose comparison is not a strict ordering (a mode moves behind
// another only when it is both wider and taller), which the standard sorts do not allow: their
// result, and even their memory safety, would be undefined. Keep it a bubble sort.
#pragma once
#include "framework/system/display.h"

#include <memory>
#include <string>
#include <vector>

using mTScreenmodePtr = std::shared_ptr<mTScreenmode>;

// The offered modes.
inline std::vector<mTScreenmodePtr> ScreenModeList;

// Appends the mode when the display can show it and it is not listed yet.
int ScreenModeAppend(int width, int height, int depth, int hertz);
// 1 when an entry has exactly these four values.
byte ScreenModeListed(int width, int height, int depth, int hertz);
// One pass per entry: a mode both wider and taller than its successor moves behind it; of two of
// equal size the one of the higher rate moves behind.
int SortScreenModes();
// Exchanges the size, depth and rate of entries i and i + 1 (their flags stay).
int SwapScreenModes(int i);
// "1024 x 768, 32 Bit, 60Hz": the depth part only for a depth, the rate only for a rate.
std::string ResolutionText(const mTScreenmode& mode);
