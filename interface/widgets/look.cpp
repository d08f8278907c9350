/*
 * Holds the helpers the widget classes call while drawing. The three look functions pick one set
 * of a widget's blend, alpha and colour fields and pass it to ApplyLook, which sets the blend on
 * the platform and alpha and colour through the widget. The measuring helpers select a font for
 * one measurement and then put the previous font back.
 */
#include "interface/widgets/look.h"

#include "framework/scene/playfield.h"
#include "platform/graphics.h"

void ApplyLook(mTGui& widget, int blend, float alpha, float red, float green, float blue) {
    platform::SetBlend(blend);
    widget.SetAlpha_(alpha);
    widget.SetColor_(red, green, blue);
}

void NormalLook(mTGui& w) { ApplyLook(w, w.Blend, w.Alpha, w.Red, w.Green, w.Blue); }
void GhostLook(mTGui& w) { ApplyLook(w, w.GhostBlend, w.GhostAlpha, w.GhostRed, w.GhostGreen, w.GhostBlue); }
void MouseOverLook(mTGui& w) {
    ApplyLook(w, w.MouseOverBlend, w.MouseOverAlpha, w.MouseOverRed, w.MouseOverGreen, w.MouseOverBlue);
}

namespace {

template <class Measure>
int MeasureIn(const platform::FontPtr& font, Measure measure) {
    // Restoring the saved font keeps a GetWidth call made during drawing from changing the font a
    // Render already selected.
    const platform::FontPtr saved = platform::GetImageFont();
    platform::SetImageFont(font);
    const int size = measure();
    platform::SetImageFont(saved);
    return size;
}

}  // namespace

int TextWidthIn(const platform::FontPtr& font, const std::string& text) {
    return MeasureIn(font, [&] { return platform::TextWidth(text); });
}

int TextHeightIn(const platform::FontPtr& font, const std::string& text) {
    return MeasureIn(font, [&] { return platform::TextHeight(text); });
}

int GuiMidPosX(mTGui& widget, int percent) {
    // Example: a 640-pixel-wide playfield, percent 50, GetWidth 100 and ScaleX 2 give x = 320 -
    // 100 = 220.
    if (const auto p = widget.GetPlayfield())
        widget.x = float(double(p->Width) / 100.0 * percent - double(widget.GetWidth()) * widget.ScaleX / 2.0);
    return 0;
}

int GuiMidPosY(mTGui& widget, int percent) {
    if (const auto p = widget.GetPlayfield())
        widget.y = float(double(p->Height) / 100.0 * percent - double(widget.GetHeight()) * widget.ScaleY / 2.0);
    return 0;
}

void DrawTriangle(mTGui& widget, int cx, int cy, const int (&offsets)[6]) {
    // The centre is placed like every widget position; the corners then follow the render scale.
    float scaleX, scaleY;
    platform::GetScale(scaleX, scaleY);
    // Scale 1 stops the platform from scaling corners that are already scaled by hand below; the
    // saved scale is put back at the end.
    platform::SetScale(1, 1);
    const float px = float(cx) * widget.ScaleFactorX(), py = float(cy) * widget.ScaleFactorY();
    std::vector<float> points;
    for (int i = 0; i < 6; i += 2) {
        points.push_back(px + float(offsets[i]) * scaleX);
        points.push_back(py + float(offsets[i + 1]) * scaleY);
    }
    platform::DrawPoly(points);
    platform::SetScale(scaleX, scaleY);
}

std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    // find would match an empty separator at start every time, and the loop below would never end.
    if (separator.empty()) return {text};
    std::size_t start = 0;
    // Adjacent separators give empty pieces: "a  b " cut at " " gives "a", "", "b" and ""; an
    // empty text gives one empty piece.
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}
