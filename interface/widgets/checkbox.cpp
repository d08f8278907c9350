#include "interface/widgets/checkbox.h"

#include "framework/guipage.h"
#include "framework/input.h"
#include "framework/playfield.h"
#include "framework/utils.h"
#include "interface/widgets/look.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>

// ---- Check box --------------------------------------------------------------------------------

mTGuiCheckBox::mTGuiCheckBox() {
    Red = 128;
    Green = 0;
    Blue = 0;
    GhostRed = 64;
    GhostGreen = 0;
    GhostBlue = 0;
}

int mTGuiCheckBox::Square() { return PlayfieldTrunc(TextHeightIn(Font, Text) * 0.9); }
int mTGuiCheckBox::GetHeight() { return TextHeightIn(Font, Text); }
int mTGuiCheckBox::GetWidth() { return PlayfieldTrunc(TextWidthIn(Font, Text) + TextHeightIn(Font, Text) * 0.9); }

int mTGuiCheckBox::MidPosx(int percent) {
    GuiMidPosX(*this, percent);
    return 0;
}

int mTGuiCheckBox::MidPosy(int percent) {
    GuiMidPosY(*this, percent);
    return 0;
}

int mTGuiCheckBox::PartnersCheck(byte value) {
    for (const auto& link : Partnerlist)
        if (const auto box = std::dynamic_pointer_cast<mTGuiCheckBox>(link.lock())) box->Checked = value;
    return 0;
}

int mTGuiCheckBox::MouseOver() {
    // The hit box is the square measured before rounding.
    const float side = float(TextHeightIn(Font, Text) * 0.9);
    return GuiReact(side, side);
}

void mTGuiCheckBox::DrawSquare(bool ghost) {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    if (ghost)
        ApplyLook(*this, GhostBlend, GhostAlpha, GhostRed, GhostGreen, GhostBlue);
    else if (Checked)
        ApplyLook(*this, CheckedBlend, CheckedAlpha, CheckedRed, CheckedGreen, CheckedBlue);
    else
        ApplyLook(*this, Blend, Alpha, Red, Green, Blue);
    platform::SetImageFont(Font);
    const int s = Square();
    DrawRect_(x, y, s, s);
}

void mTGuiCheckBox::DrawLabel(float red, float green, float blue) {
    if (Text.empty()) return;
    SetColor_(red, green, blue);
    DrawText_(Text, x + float(platform::TextHeight(Text)), y);
}

int mTGuiCheckBox::Render() {
    DrawSquare(false);
    const int r = MouseOver();
    if (r != 0) {
        SetColor_(MouseOverRed, MouseOverGreen, MouseOverBlue);
        const int s = Square();
        DrawRectLines_(x, y, s, s, 0);
        DrawLabel(MouseOverTextRed, MouseOverTextGreen, MouseOverTextBlue);
    } else {
        DrawLabel(TextRed, TextGreen, TextBlue);
    }
    if (r == 1) {
        Checked = Checked ? 0 : 1;
        PartnersCheck(Checked ? 0 : 1);
    }
    return 0;
}

int mTGuiCheckBox::RenderStatic() {
    DrawSquare(false);
    DrawLabel(TextRed, TextGreen, TextBlue);
    return 0;
}

int mTGuiCheckBox::RenderGhost() {
    DrawSquare(true);
    platform::SetBlend(TextGhostBlend);
    SetAlpha_(TextGhostAlpha);
    DrawLabel(TextGhostRed, TextGhostGreen, TextGhostBlue);
    return 0;
}

// ---- Vertical slider --------------------------------------------------------------------------

mTGuiVerticalSlider::mTGuiVerticalSlider() {
    Red = 128;
    Green = 0;
    Blue = 0;
}

int mTGuiVerticalSlider::GetHeight() { return Height; }
int mTGuiVerticalSlider::GetWidth() { return Width; }
int mTGuiVerticalSlider::OnChange() { return 0; }
int mTGuiVerticalSlider::OnStatic() { return 0; }

int mTGuiVerticalSlider::Keyboard() {
    KeyboardHorizontal();
    return 0;
}

int mTGuiVerticalSlider::MidPosx(int percent) {
    GuiMidPosX(*this, percent);
    return 0;
}

int mTGuiVerticalSlider::MidPosy(int percent) {
    GuiMidPosY(*this, percent);
    return 0;
}

float mTGuiVerticalSlider::KnobOffset() const {
    if (Maximum <= 0) return 0;
    return Position / float(Maximum) * float(Height - GrabSize);
}

namespace {

float ClampPosition(float position, int maximum) {
    if (position <= 0 || maximum <= 0) return 0;
    return position >= float(maximum) ? float(maximum) : position;
}

}  // namespace

int mTGuiVerticalSlider::ScrollY(float delta) {
    Position = ClampPosition(Position + delta, Maximum);
    return 0;
}

int mTGuiVerticalSlider::SetNames(const std::string& text, const std::string& separator) {
    Names = SplitText(text, separator);
    Maximum = int(Names.size()) - 1;
    GrabSize = Height / (Maximum + 1);
    return 0;
}

int mTGuiVerticalSlider::OnMouseHit1() {
    if (!MouseDownClearHit(1)) FollowMouse = 0;
    const int m = PlayfieldTrunc(double(platform::MouseY()) / ScaleFactorY());
    if (PreviousMouse != 0 && Height - GrabSize > 0)
        Position = ClampPosition(Position + float(m - PreviousMouse) * float(Maximum) / float(Height - GrabSize), Maximum);
    PreviousMouse = m;
    return 0;
}

int mTGuiVerticalSlider::MouseOver() {
    const auto p = GetPlayfield();
    if (!p || p->GuiAlphaFade != 1.0f || p->GuiColorFade != 1.0f) return 0;
    const float k = KnobOffset();
    const auto outline = [&] {
        platform::SetColor(PlayfieldTrunc(MouseOverRed), PlayfieldTrunc(MouseOverGreen), PlayfieldTrunc(MouseOverBlue));
        DrawRectLines_(x, y + k, Width, GrabSize, 0);
    };
    if (PointerInside(x, y + k, Width, GrabSize)) {
        outline();
        if (MouseHitOnce(1)) {
            PreviousMouse = 0;
            FollowMouse = 1;
            PlayGuiSoundOf(GuiSound::Click);
        }
        return 0;
    }
    const auto page = p->CurrentGuiPage();
    if (page && page->KeyboardSupportEnabled && page->KeyboardCurrentItem.get() == this) {
        outline();
        if (KeyRepeat(KeyLower)) Position = std::max(0.0f, Position - 1);
        if (KeyRepeat(KeyRaise)) Position = std::min(float(std::max(Maximum, 0)), Position + 1);
    }
    return 0;
}

int mTGuiVerticalSlider::PositionText() {
    platform::SetImageFont(Font);
    const int rounded = Round(Position);
    std::string shown;
    if (Names.empty())
        shown = Text + std::to_string(rounded);
    else if (rounded >= 0 && rounded < int(Names.size()))
        shown = Text + Names[std::size_t(rounded)];
    int tx = TextOffsetX, ty = TextOffsetY;
    if (TextCenter) {
        tx += PlayfieldTrunc(x + float(Width / 2 - platform::TextWidth(shown) / 2));
        ty += PlayfieldTrunc(y + float(Height / 2 - platform::TextHeight(shown) / 2));
    }
    DrawText_(shown, float(tx), float(ty));
    return 0;
}

void mTGuiVerticalSlider::DrawTrackAndKnob() {
    platform::SetRotation(0);
    ApplyLook(*this, Blend, Alpha, Red, Green, Blue);
    SetScale_(ScaleX, ScaleY);
    DrawRect_(x, y, Width, Height);
    platform::SetColor(PlayfieldTrunc(SliderRed), PlayfieldTrunc(SliderGreen), PlayfieldTrunc(SliderBlue));
    DrawRect_(x, y + KnobOffset(), Width, GrabSize);
    if (TextEnabled) {
        platform::SetColor(PlayfieldTrunc(TextRed), PlayfieldTrunc(TextGreen), PlayfieldTrunc(TextBlue));
        PositionText();
    }
}

int mTGuiVerticalSlider::Render() {
    DrawTrackAndKnob();
    if (FollowMouse) {
        OnMouseHit1();
    } else {
        MouseOver();
        OnStatic();
    }
    const int rounded = Round(Position);
    if (PreviousPosition == -1) PreviousPosition = rounded;  // the first frame reports nothing
    if (rounded != PreviousPosition) {
        OnChange();
        PlayGuiSoundOf(GuiSound::Click);
    }
    PreviousPosition = rounded;
    if (Sync) Sync(Position);
    return 0;
}

int mTGuiVerticalSlider::RenderStatic() {
    DrawTrackAndKnob();
    return 0;
}

int mTGuiVerticalSlider::RenderGhost() {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    ApplyLook(*this, GhostBlend, GhostAlpha, GhostRed, GhostGreen, GhostBlue);
    DrawRect_(x, y, Width, Height);
    if (TextEnabled) {
        platform::SetColor(PlayfieldTrunc(TextRed * 0.5f), PlayfieldTrunc(TextGreen * 0.5f),
                           PlayfieldTrunc(TextBlue * 0.5f));
        PositionText();
    }
    return 0;
}
