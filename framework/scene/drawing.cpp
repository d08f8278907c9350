/*
 * Measures and wraps text and draws gradients and progress bars through the platform's graphics
 * calls. The text helpers switch to the requested font and put the previous font back before
 * returning. DrawGradient saves and restores the line width and colour, so callers see no change
 * of drawing state. DrawGradientBox is two DrawGradient calls stacked, and DrawProgressBar takes
 * its filled width from ProgressBarFill.
 */
#include "framework/scene/drawing.h"

#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Each character is measured alone and the widths are added, so for "ab:c" with stop ':' the
// result is width("a") + width("b"); with no stop character the whole text is summed.
int TextWidthBefore(const std::string& text, char stop, const platform::FontPtr& font) {
    const platform::FontPtr current = platform::GetImageFont();
    platform::SetImageFont(font);
    int width = 0;
    for (char ch : text) {
        if (ch == stop) break;
        width += platform::TextWidth(std::string(1, ch));
    }
    platform::SetImageFont(current);
    return width;
}

// A null font measures in the current font, and that font is then left untouched.
std::vector<std::string> WordWrap(const std::string& text, int width, const platform::FontPtr& font) {
    const platform::FontPtr current = platform::GetImageFont();
    if (font) platform::SetImageFont(font);
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (true) {
        // Words are split at every single space, so two spaces in a row give an empty word that
        // adds only a space to the line.
        const std::size_t space = text.find(' ', start);
        const std::string word = text.substr(start, space == std::string::npos ? std::string::npos : space - start);
        // The test leaves out the trailing space, so a line that passes may end up one space wider
        // than the width.
        if (platform::TextWidth(line + word) < width) {
            line += word + " ";
        } else {
            lines.push_back(line);
            line = word + " ";
        }
        if (space == std::string::npos) break;
        start = space + 1;
    }
    // The last line is added only if it is not empty.
    if (!line.empty()) lines.push_back(line);
    if (font) platform::SetImageFont(current);
    return lines;
}

int DrawGradient(float x, float y, float width, float height, float r1, float g1, float b1, float r2, float g2,
                 float b2, float scale1, float scale2, float alpha) {
    const float lineWidth = platform::GetLineWidth();
    int red, green, blue;
    platform::GetColor(red, green, blue);
    platform::SetLineWidth(1);
    // x and height scale by scale2, while y and width scale by scale1.
    const int ix = int(x * scale2), iy = int(y * scale1), iw = int(width * scale1);
    height *= scale2;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // A height of 0 would divide by zero: such a gradient is one line of the start colour.
    auto step = [&](float start, float end) {
        if (!(height > 0)) return 0.0f;
        // The change per row is the distance between the two channel values, truncated and kept to
        // 0-255, spread over the height: r1 = 0, r2 = 200, height 100 gives 2 per row.
        const float s = float(int(std::fabs(end - start)) & 255) / height;
        return end < start ? -s : s;
    };
    const float sr = step(r1, r2), sg = step(g1, g2), sb = step(b1, b2);
    float r = r1, g = g1, b = b1;
    // Rows run from 0 to the height inclusive, so a height of 100 draws 101 lines and the last one
    // has the end colour; a height of 1e6 or more draws only the first line.
    const int rows = height > 0 && height < 1e6f ? int(height) : 0;
    for (int i = 0; i <= rows; ++i) {
        // Alpha darkens the colour toward black rather than blending.
        platform::SetColor(int(r * alpha), int(g * alpha), int(b * alpha));
        platform::DrawLine(float(ix), float(iy + i), float(ix + iw), float(iy + i));
        r += sr;
        g += sg;
        b += sb;
    }
    platform::SetLineWidth(lineWidth);
    platform::SetColor(red, green, blue);
    return 0;
}

int DrawGradientBox(float x, float y, float width, float height, float r1, float g1, float b1, float r2, float g2,
                    float b2, float scale1, float scale2, float alpha, int redOffset, int greenOffset, int blueOffset) {
    // The lower half fades from the start colour to the end colour. The upper half takes both
    // colours shifted by the offsets and runs in reverse, so with r1 = 50, r2 = 150 and redOffset
    // 20 the top edge is 170 and the middle is 70.
    DrawGradient(x, y + height / 2, width, height / 2, r1, g1, b1, r2, g2, b2, scale1, scale2, alpha);
    r1 += float(redOffset), g1 += float(greenOffset), b1 += float(blueOffset);
    r2 += float(redOffset), g2 += float(greenOffset), b2 += float(blueOffset);
    DrawGradient(x, y, width, height / 2, r2, g2, b2, r1, g1, b1, scale1, scale2, alpha);
    return 0;
}

int ProgressBarFill(int value, int maximum, int width) {
    if (value <= 0) return 0;
    if (value >= maximum) return width;
    // The 64-bit product keeps value * width from overflowing: 3 of 4 at width 100 gives 75. A
    // maximum of 0 or less returns at the check above, so it is never divided by.
    return int(std::int64_t(value) * width / maximum);
}

int DrawProgressBar(float x, float y, float width, float height, int value, int maximum, byte red, byte green,
                    byte blue) {
    // The track is the full width in half the bar's colour, and the fill is drawn over it.
    platform::SetColor(red / 2, green / 2, blue / 2);
    platform::DrawRect(x, y, width, height);
    if (value > 0) {
        platform::SetColor(red, green, blue);
        platform::DrawRect(x, y, float(ProgressBarFill(value, maximum, int(width))), height);
    }
    return 0;
}
