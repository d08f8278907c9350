/*
 * Draws and drives two widgets. A check box draws its square, then tests the pointer against that
 * square through GuiReact. On a click it flips Checked and gives every live check-box partner the
 * opposite value. A vertical slider draws its track and knob, then either continues a drag through
 * SliderDragStep or looks for a knob click or, when it has keyboard focus, a step key. After that,
 * SliderChangeTest compares the rounded position with the last one, and Sync receives the
 * position.
 */
#include "interface/widgets/checkbox.h"

#include "framework/gui/guipage.h"
#include "framework/scene/playfield.h"
#include "framework/system/input.h"
#include "interface/widgets/look.h"
#include "interface/widgets/slider.h"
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

// The side is 0.9 of the label's line height, truncated: a 20-unit line gives 18.
int mTGuiCheckBox::Square() { return TruncToInt(TextHeightIn(Font, Text) * 0.9); }
int mTGuiCheckBox::GetHeight() { return TextHeightIn(Font, Text); }
int mTGuiCheckBox::GetWidth() { return TruncToInt(TextWidthIn(Font, Text) + TextHeightIn(Font, Text) * 0.9); }

int mTGuiCheckBox::MidPosx(int percent) {
    GuiMidPosX(*this, percent);
    return 0;
}

int mTGuiCheckBox::MidPosy(int percent) {
    GuiMidPosY(*this, percent);
    return 0;
}

int mTGuiCheckBox::PartnersCheck(byte value) {
    // Links that have expired or that are not check boxes are skipped.
    for (const auto& link : Partnerlist)
        if (const auto box = std::dynamic_pointer_cast<mTGuiCheckBox>(link.lock())) box->Checked = value;
    return 0;
}

int mTGuiCheckBox::MouseOver() {
    // The hit box is the square measured before rounding.
    const float side = float(TextHeightIn(Font, Text) * 0.9);
    // With a 21-unit line the drawn square is 18 wide and the hit box 18.9.
    return GuiReact(side, side);
}

void mTGuiCheckBox::DrawSquare(bool ghost) {
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    // The ghost look wins over the checked look, and the checked look over the plain one.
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
    // The label starts one line height to the right, a tenth of a line past the square; the height
    // is measured in the current image font, so DrawSquare must run first.
    DrawText_(Text, x + float(platform::TextHeight(Text)), y);
}

int mTGuiCheckBox::Render() {
    DrawSquare(false);
    // The reaction runs after the square is drawn, so a click in this frame changes the square's
    // look only from the next frame.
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
        // Partners get the opposite of the new value: a box going from 0 to 1 sets each partner to
        // 0.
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
    // Blend and alpha are set here because DrawLabel applies only the colour.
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
    // The knob travels Height - GrabSize: with Height 100, GrabSize 20, Maximum 4 and Position 2
    // the knob's top sits 40 below the track's top.
    return Position / float(Maximum) * float(Height - GrabSize);
}

namespace {

float ClampPosition(float position, int maximum) {
    // A range of 0 or less also gives 0, so a slider without range stays at the top.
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
    // One position per name: four names on a 100-high track give Maximum 3 and a 25-high knob.
    Maximum = int(Names.size()) - 1;
    GrabSize = Height / (Maximum + 1);
    return 0;
}

int mTGuiVerticalSlider::OnMouseHit1() {
    // The mouse y is divided by the vertical scale factor into widget units before SliderDragStep
    // moves Position over a travel of Height - GrabSize.
    SliderDragStep(FollowMouse, PreviousMouse, TruncToInt(double(platform::MouseY()) / ScaleFactorY()), Position,
                   Maximum, Height - GrabSize);
    return 0;
}

int mTGuiVerticalSlider::MouseOver() {
    const auto p = GetPlayfield();
    // No hover, drag start or key step happens while the playfield's GUI fade is still in
    // progress.
    if (!p || p->GuiAlphaFade != 1.0f || p->GuiColorFade != 1.0f) return 0;
    const float k = KnobOffset();
    const auto outline = [&] {
        platform::SetColor(TruncToInt(MouseOverRed), TruncToInt(MouseOverGreen), TruncToInt(MouseOverBlue));
        DrawRectLines_(x, y + k, Width, GrabSize, 0);
    };
    if (PointerInside(x, y + k, Width, GrabSize)) {
        outline();
        if (MouseHitOnce(1)) {
            // A zero PreviousMouse marks the drag as fresh, so the first drag step has no earlier
            // mouse y.
            PreviousMouse = 0;
            FollowMouse = 1;
            PlayGuiSoundOf(GuiSound::Click);
        }
        return 0;
    }
    // Key steps are read only when the pointer is not over the knob.
    const auto page = p->CurrentGuiPage();
    if (page && page->KeyboardSupportEnabled && page->KeyboardCurrentItem.get() == this) {
        outline();
        if (KeyRepeat(kKeyLower)) Position = std::max(0.0f, Position - 1);
        // Each key repeat moves by 1, held to 0..Maximum; a negative Maximum caps the value at 0.
        if (KeyRepeat(kKeyRaise)) Position = std::min(float(std::max(Maximum, 0)), Position + 1);
    }
    return 0;
}

int mTGuiVerticalSlider::PositionText() {
    platform::SetImageFont(Font);
    DrawSliderText(*this, SliderValueText(Text, Names, Position), TextCenter != 0, Width, Height, TextOffsetX,
                   TextOffsetY);
    return 0;
}

void mTGuiVerticalSlider::DrawTrackAndKnob() {
    platform::SetRotation(0);
    ApplyLook(*this, Blend, Alpha, Red, Green, Blue);
    SetScale_(ScaleX, ScaleY);
    DrawRect_(x, y, Width, Height);
    platform::SetColor(TruncToInt(SliderRed), TruncToInt(SliderGreen), TruncToInt(SliderBlue));
    DrawRect_(x, y + KnobOffset(), Width, GrabSize);
    if (TextEnabled) {
        platform::SetColor(TruncToInt(TextRed), TruncToInt(TextGreen), TruncToInt(TextBlue));
        PositionText();
    }
}

int mTGuiVerticalSlider::Render() {
    DrawTrackAndKnob();
    // While dragging, the hover test and OnStatic are skipped, and only the drag step moves the
    // knob.
    if (FollowMouse) {
        OnMouseHit1();
    } else {
        MouseOver();
        OnStatic();
    }
    // This runs in every live frame, so a change made by dragging, a key step or ScrollY is
    // reported here.
    SliderChangeTest(*this, PreviousPosition, Position);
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
        // The value text is drawn at half its colour, and no knob is drawn.
        platform::SetColor(TruncToInt(TextRed * 0.5f), TruncToInt(TextGreen * 0.5f), TruncToInt(TextBlue * 0.5f));
        PositionText();
    }
    return 0;
}
