#include "interface/widgets/look.h"

#include "framework/playfield.h"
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
    if (const auto p = widget.GetPlayfield())
        widget.x = float(double(p->Width) / 100.0 * percent - double(widget.GetWidth()) * widget.ScaleX / 2.0);
    return 0;
}

int GuiMidPosY(mTGui& widget, int percent) {
    if (const auto p = widget.GetPlayfield())
        widget.y = float(double(p->Height) / 100.0 * percent - double(widget.GetHeight()) * widget.ScaleY / 2.0);
    return 0;
}
