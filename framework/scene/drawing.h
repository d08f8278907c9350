// Drawing helpers over the platform's primitives: text measured up to a stop character, word wrap,
// gradients and a progress bar.
#pragma once
#include "framework/object.h"
#include "platform/font.h"

#include <string>
#include <vector>

// The summed widths of each character before the first stop character, in the given font (the
// current font is restored).
int TextWidthBefore(const std::string& text, char stop, const platform::FontPtr& font);
// Lines of words that fit the width (each line ends with a space); see the word-wrap rules.
std::vector<std::string> WordWrap(const std::string& text, int width, const platform::FontPtr& font = nullptr);

int DrawGradient(float x, float y, float width, float height, float r1, float g1, float b1, float r2, float g2,
                 float b2, float scale1, float scale2, float alpha);
int DrawGradientBox(float x, float y, float width, float height, float r1, float g1, float b1, float r2, float g2,
                    float b2, float scale1, float scale2, float alpha, int redOffset, int greenOffset, int blueOffset);
// The filled width of a progress bar: value * width / maximum, the full width from the maximum on,
// 0 for a value of 0 or less.
int ProgressBarFill(int value, int maximum, int width);
int DrawProgressBar(float x, float y, float width, float height, int value, int maximum, byte red, byte green,
                    byte blue);
