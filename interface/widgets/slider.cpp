#include "interface/widgets/slider.h"

#include "framework/guipage.h"
#include "framework/input.h"
#include "framework/playfield.h"
#include "framework/utils.h"
#include "interface/widgets/look.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int KeyLeft = 37, KeyRight = 39;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Every piece between separators, empty ones included; an empty separator splits nothing.
std::vector<std::string> SplitAll(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    if (separator.empty()) return {text};
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

}  // namespace

mTGuiHorizontalSlider::mTGuiHorizontalSlider() {
    Red = 128;
    Green = 0;
    Blue = 0;
    GhostRed = 64;
    GhostGreen = 0;
    GhostBlue = 0;
}

float mTGuiHorizontalSlider::KnobOffset() const {
    // No span or no range: the knob rests at the left end rather than dividing by zero.
    const int span = Width - GrabSize;
    if (Maximum == 0 || span <= 0) return 0;
    return Position / float(Maximum) * float(span);
}

// ---- Names -------------------------------------------------------------------------------------

int mTGuiHorizontalSlider::SetNames(const std::string& text, const std::string& separator) {
    Names = SplitAll(text, separator);
    Maximum = int(Names.size()) - 1;
    if (!SliderImagePointer) GrabSize = Width / (Maximum + 1);
    return 0;
}

int mTGuiHorizontalSlider::NameToPosition(const std::string& name) {
    const std::string wanted = Lower(name);
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Lower(Names[i]) == wanted) return int(i);
    return 0;
}

std::string mTGuiHorizontalSlider::PositionToName(int index) {
    if (index < 0 || std::size_t(index) >= Names.size()) return "";
    return Lower(Names[std::size_t(index)]);
}

// ---- Placement and value -----------------------------------------------------------------------

int mTGuiHorizontalSlider::MidPosx(int percent) { return GuiMidPosX(*this, percent); }
int mTGuiHorizontalSlider::MidPosy(int percent) { return GuiMidPosY(*this, percent); }

int mTGuiHorizontalSlider::ScrollX(float delta) {
    Position += delta;
    if (!(Position > 0)) Position = 0;
    if (!(Position < float(Maximum))) Position = float(Maximum);
    return 0;
}

int mTGuiHorizontalSlider::Keyboard() { return KeyboardVertical(); }

// ---- Interaction -------------------------------------------------------------------------------

int mTGuiHorizontalSlider::MouseOver() {
    const auto p = GetPlayfield();
    if (!p || p->GuiAlphaFade != 1.0f || p->GuiColorFade != 1.0f) return 0;
    if (GuiMouseMode) {
        float ox, oy;
        platform::GetOrigin(ox, oy);
        const double sx = ScaleFactorX(), sy = ScaleFactorY();
        const double left = ox + (double(x) + KnobOffset()) * sx;
        const double right = left + GrabSize * sx;
        const double top = oy + double(y) * sy;
        const double bottom = top + Height * double(ScaleY) * sy;
        const double mx = platform::MouseX(), my = platform::MouseY();
        if (!(left < mx && mx < right && top < my && my < bottom)) return 0;
        OnMouseOver();
        if (MouseHitOnce(1)) {
            PreviousMouse = 0;
            FollowMouse = 1;
            return 0;
        }
        return 3;
    }
    const auto page = p->CurrentGuiPage();
    const auto self = Self();
    if (!page || !self || !page->KeyboardSupportEnabled || page->KeyboardCurrentItem != self || !page->Contains(self))
        return 0;
    OnMouseOver();
    if (KeyRepeat(KeyLeft) || p->GuiJoyX() == -1) {
        Position -= 1;
        if (Position < 0) Position = 0;
    }
    if (KeyRepeat(KeyRight) || p->GuiJoyX() == 1) {
        Position += 1;
        if (Position > float(Maximum)) Position = float(Maximum);
    }
    return 3;
}

int mTGuiHorizontalSlider::OnMouseHit1() {
    if (!MouseDownClearHit(1)) FollowMouse = 0;
    const int m = PlayfieldTrunc(platform::MouseX() / ScaleFactorX());
    const int span = Width - GrabSize;
    if (PreviousMouse != 0 && span > 0) {
        Position += float(m - PreviousMouse) * (float(Maximum) / float(span));
        if (Position < 0) Position = 0;
        if (Position > float(Maximum)) Position = float(Maximum);
    }
    PreviousMouse = m;
    return 0;
}

// ---- Drawing -----------------------------------------------------------------------------------

int mTGuiHorizontalSlider::KnobImage(const std::shared_ptr<platform::Image>& image, float alpha, int blend,
                                     float red, float green, float blue) {
    ApplyLook(*this, blend, alpha, red, green, blue);
    DrawImage_(image, x + KnobOffset() + float(SliderImageCorrectionX), y + float(SliderImageCorrectionY));
    return 0;
}

void mTGuiHorizontalSlider::KnobRect(float alpha, int blend, float red, float green, float blue) {
    // The knob keeps its own colour through a colour fade; only its alpha follows the page.
    platform::SetBlend(blend);
    SetAlpha_(alpha);
    platform::SetColor(PlayfieldTrunc(red), PlayfieldTrunc(green), PlayfieldTrunc(blue));
    DrawRect_(x + KnobOffset(), y, GrabSize, Height);
}

int mTGuiHorizontalSlider::SliderNormal() {
    if (SliderImagePointer)
        KnobImage(SliderImagePointer, SliderImageAlpha, SliderImageBlend, SliderImageRed, SliderImageGreen,
                  SliderImageBlue);
    if (DefaultRender) KnobRect(SliderAlpha, SliderBlend, SliderRed, SliderGreen, SliderBlue);
    return 0;
}

int mTGuiHorizontalSlider::SliderGhostNormal() {
    if (SliderImagePointer)
        KnobImage(SliderImagePointer, SliderImageGhostAlpha, SliderImageGhostBlend, SliderImageGhostRed,
                  SliderImageGhostGreen, SliderImageGhostBlue);
    if (DefaultRender) KnobRect(SliderGhostAlpha, SliderGhostBlend, SliderGhostRed, SliderGhostGreen, SliderGhostBlue);
    return 0;
}

int mTGuiHorizontalSlider::SliderMouseOver() {
    if (SliderImagePointer) {
        // Without its hover image the knob would vanish under the pointer: the plain one stands in.
        const auto& image = SliderImageMouseOverPointer ? SliderImageMouseOverPointer : SliderImagePointer;
        KnobImage(image, SliderImageMouseOverAlpha, SliderImageMouseOverBlend, SliderImageMouseOverRed,
                  SliderImageMouseOverGreen, SliderImageMouseOverBlue);
    }
    if (DefaultRender) {
        KnobRect(SliderMouseOverAlpha, SliderMouseOverBlend, SliderMouseOverRed, SliderMouseOverGreen,
                 SliderMouseOverBlue);
        platform::SetBlend(MouseOverBlend);
        SetAlpha_(MouseOverAlpha);
        platform::SetColor(PlayfieldTrunc(MouseOverRed), PlayfieldTrunc(MouseOverGreen), PlayfieldTrunc(MouseOverBlue));
        DrawRectLines_(x + KnobOffset(), y, GrabSize, Height, 0);
    }
    return 0;
}

int mTGuiHorizontalSlider::PositionText() {
    platform::SetImageFont(Font);
    const int index = Round(Position);
    std::string shown;
    if (!Names.empty())
        shown = index >= 0 && std::size_t(index) < Names.size() ? Text + Names[std::size_t(index)] : "";
    else
        shown = Text + std::to_string(index);
    int tx = TextX, ty = TextY;
    if (TextCenter) {
        tx += PlayfieldTrunc(x + float(Width / 2 - platform::TextWidth(shown) / 2));
        ty += PlayfieldTrunc(y + float(Height / 2 - platform::TextHeight(shown) / 2));
    }
    DrawText_(shown, float(tx), float(ty));
    return 0;
}

int mTGuiHorizontalSlider::PositionTitle() {
    platform::SetImageFont(Font);
    DrawText_(Title, float(TitleX), float(TitleY));
    return 0;
}

int mTGuiHorizontalSlider::ChangeTest() {
    const int now = Round(Position);
    if (PreviousPosition == -1) PreviousPosition = now;
    if (now != PreviousPosition) {
        OnChange();
        PlayGuiSoundOf(GuiSound::Click);
    }
    PreviousPosition = now;
    return 0;
}

void mTGuiHorizontalSlider::Sync() {
    const int rounded = Round(Position);
    if (SyncByte) SyncByte(byte(rounded & 255));
    if (SyncFloat) SyncFloat(Position / float(SyncFloatDivider != 0 ? SyncFloatDivider : 1));
    if (SyncInt) SyncInt(rounded);
}

void mTGuiHorizontalSlider::DrawTrack(bool ghost) {
    platform::SetRotation(0);
    SetScale_(ScaleX, ScaleY);
    if (SurfaceImagePointer) {
        if (ghost)
            ApplyLook(*this, SurfaceImageGhostBlend, SurfaceImageGhostAlpha, SurfaceImageGhostRed,
                      SurfaceImageGhostGreen, SurfaceImageGhostBlue);
        else
            ApplyLook(*this, SurfaceImageBlend, SurfaceImageAlpha, SurfaceImageRed, SurfaceImageGreen,
                      SurfaceImageBlue);
        DrawImage_(SurfaceImagePointer, x + float(SurfaceImageCorrectionX), y + float(SurfaceImageCorrectionY));
    }
    if (DefaultRender) {
        if (ghost)
            GhostLook(*this);
        else
            NormalLook(*this);
        DrawRect_(x, y, Width, Height);
    }
}

void mTGuiHorizontalSlider::DrawLabels(bool ghost) {
    if (TitleEnabled) {
        if (ghost)
            ApplyLook(*this, TitleGhostBlend, TitleGhostAlpha, TitleGhostRed, TitleGhostGreen, TitleGhostBlue);
        else
            ApplyLook(*this, TitleBlend, TitleAlpha, TitleRed, TitleGreen, TitleBlue);
        PositionTitle();
    }
    if (TextEnabled) {
        if (ghost)
            ApplyLook(*this, TextGhostBlend, TextGhostAlpha, TextGhostRed, TextGhostGreen, TextGhostBlue);
        else
            ApplyLook(*this, TextBlend, TextAlpha, TextRed, TextGreen, TextBlue);
        PositionText();
    }
}

int mTGuiHorizontalSlider::Render() {
    DrawTrack(false);
    const int r = MouseOver();
    if (FollowMouse) {
        OnMouseHit1();
        SliderMouseOver();
    } else {
        if (r == 3)
            SliderMouseOver();
        else
            SliderNormal();
        if (!Names.empty() || RePosition) Position = float(Round(Position));
        OnStatic();
        GuiHover(r);
    }
    ChangeTest();
    DrawLabels(false);
    Sync();
    return 0;
}

int mTGuiHorizontalSlider::RenderGhost() {
    DrawTrack(true);
    SliderGhostNormal();
    DrawLabels(true);
    return 0;
}
