/*
 * A horizontal slider whose Position runs from 0 to Maximum, with an optional list of names that
 * turns positions into labels, plus free helpers for value text, change detection and dragging
 * that both sliders share. Each Render draws the track, reads the mouse or keyboard through
 * MouseOver, moves the position by a drag step or snaps it, draws the knob, fires OnChange on a
 * new rounded value, draws title and value text and finally passes the value to the Sync
 * callbacks. FollowMouse and PreviousMouse carry a drag from frame to frame, and PreviousPosition
 * carries the last rounded value. RenderGhost only draws.
 */
#include "interface/widgets/slider.h"

#include "framework/gui/guipage.h"
#include "framework/numbers.h"
#include "framework/scene/playfield.h"
#include "framework/system/input.h"
#include "framework/text.h"
#include "interface/widgets/look.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <algorithm>
#include <cctype>

namespace {

// Key codes that KeyRepeat tests to step the position by one in keyboard mode.
constexpr int kKeyLeft = 37, kKeyRight = 39;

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
    // The knob's left edge travels Width - GrabSize units: Width 200, GrabSize 20, Maximum 10 and
    // Position 5 put it 90 units in, and Position 10 brings its right edge to the track's end.
    return Position / float(Maximum) * float(span);
}

// ---- Names -------------------------------------------------------------------------------------

int mTGuiHorizontalSlider::SetNames(const std::string& text, const std::string& separator) {
    // Each name is one position: "low,mid,high" split on "," gives Maximum 2, and without a knob
    // image a Width of 300 gives a 100 unit knob, a third of the track.
    Names = SplitText(text, separator);
    Maximum = int(Names.size()) - 1;
    if (!SliderImagePointer) GrabSize = Width / (Maximum + 1);
    return 0;
}

int mTGuiHorizontalSlider::NameToPosition(const std::string& name) {
    const std::string wanted = LowerCase(name);
    // Matching ignores case and the first equal name wins; a name not in the list gives 0, the
    // same as the first name.
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (LowerCase(Names[i]) == wanted) return int(i);
    return 0;
}

std::string mTGuiHorizontalSlider::PositionToName(int index) {
    // Out of range gives an empty string; a found name comes back in lower case, not as stored.
    if (index < 0 || std::size_t(index) >= Names.size()) return "";
    return LowerCase(Names[std::size_t(index)]);
}

// ---- Placement and value -----------------------------------------------------------------------

int mTGuiHorizontalSlider::MidPosx(int percent) { return GuiMidPosX(*this, percent); }
int mTGuiHorizontalSlider::MidPosy(int percent) { return GuiMidPosY(*this, percent); }

int mTGuiHorizontalSlider::ScrollX(float delta) {
    Position += delta;
    // The tests are negated so that a NaN Position, which compares false either way, is set to 0
    // rather than kept.
    if (!(Position > 0)) Position = 0;
    if (!(Position < float(Maximum))) Position = float(Maximum);
    return 0;
}

int mTGuiHorizontalSlider::Keyboard() { return KeyboardVertical(); }

// ---- Interaction -------------------------------------------------------------------------------

int mTGuiHorizontalSlider::MouseOver() {
    const auto p = GetPlayfield();
    // Input is ignored while the page is fading; only both fades at exactly 1 let the slider
    // react.
    if (!p || p->GuiAlphaFade != 1.0f || p->GuiColorFade != 1.0f) return 0;
    if (GuiMouseMode) {
        float ox, oy;
        platform::GetOrigin(ox, oy);
        const double sx = ScaleFactorX(), sy = ScaleFactorY();
        // The hit box is the knob alone in screen pixels, origin plus widget units times the scale
        // factor; the knob's width is not multiplied by ScaleX while its height is by ScaleY, and
        // the pointer must lie strictly inside.
        const double left = ox + (double(x) + KnobOffset()) * sx;
        const double right = left + GrabSize * sx;
        const double top = oy + double(y) * sy;
        const double bottom = top + Height * double(ScaleY) * sy;
        const double mx = platform::MouseX(), my = platform::MouseY();
        if (!(left < mx && mx < right && top < my && my < bottom)) return 0;
        OnMouseOver();
        if (MouseHitOnce(1)) {
            // PreviousMouse 0 makes the first drag step only record the pointer, so the knob does
            // not jump; Render runs that step in this same frame because FollowMouse is now set.
            PreviousMouse = 0;
            FollowMouse = 1;
            return 0;
        }
        return 3;
    }
    const auto page = p->CurrentGuiPage();
    const auto self = Self();
    // Keyboard and joystick stepping apply only to the current page's keyboard item, while that
    // page has keyboard support and still holds this slider.
    if (!page || !self || !page->KeyboardSupportEnabled || page->KeyboardCurrentItem != self || !page->Contains(self))
        return 0;
    OnMouseOver();
    // Each repeat or joystick tilt moves one whole step, clamped to 0..Maximum; both directions
    // can apply in one frame.
    if (KeyRepeat(kKeyLeft) || p->GuiJoyX() == -1) {
        Position -= 1;
        if (Position < 0) Position = 0;
    }
    if (KeyRepeat(kKeyRight) || p->GuiJoyX() == 1) {
        Position += 1;
        if (Position > float(Maximum)) Position = float(Maximum);
    }
    return 3;
}

int mTGuiHorizontalSlider::OnMouseHit1() {
    // The pointer is turned into widget units to match the span, the distance the knob's left edge
    // can travel.
    SliderDragStep(FollowMouse, PreviousMouse, TruncToInt(platform::MouseX() / ScaleFactorX()), Position, Maximum,
                   Width - GrabSize);
    return 0;
}

// ---- Drawing -----------------------------------------------------------------------------------

int mTGuiHorizontalSlider::KnobImage(const std::shared_ptr<platform::Image>& image, float alpha, int blend, float red,
                                     float green, float blue) {
    ApplyLook(*this, blend, alpha, red, green, blue);
    DrawImage_(image, x + KnobOffset() + float(SliderImageCorrectionX), y + float(SliderImageCorrectionY));
    return 0;
}

void mTGuiHorizontalSlider::KnobRect(float alpha, int blend, float red, float green, float blue) {
    // The knob keeps its own colour through a colour fade; only its alpha follows the page.
    platform::SetBlend(blend);
    SetAlpha_(alpha);
    platform::SetColor(TruncToInt(red), TruncToInt(green), TruncToInt(blue));
    DrawRect_(x + KnobOffset(), y, GrabSize, Height);
}

int mTGuiHorizontalSlider::SliderNormal() {
    // An image knob and a plain knob are not exclusive: with DefaultRender also set the rectangle
    // is drawn over the image.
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
        platform::SetColor(TruncToInt(MouseOverRed), TruncToInt(MouseOverGreen), TruncToInt(MouseOverBlue));
        // The hovered plain knob also gets an outline in the MouseOver colours on top of its fill.
        DrawRectLines_(x + KnobOffset(), y, GrabSize, Height, 0);
    }
    return 0;
}

int mTGuiHorizontalSlider::PositionText() {
    platform::SetImageFont(Font);
    DrawSliderText(*this, SliderValueText(Text, Names, Position), TextCenter != 0, Width, Height, TextX, TextY);
    return 0;
}

int mTGuiHorizontalSlider::PositionTitle() {
    platform::SetImageFont(Font);
    // The title is drawn at TitleX, TitleY as they stand, not offset by the slider's position.
    DrawText_(Title, float(TitleX), float(TitleY));
    return 0;
}

int mTGuiHorizontalSlider::ChangeTest() {
    SliderChangeTest(*this, PreviousPosition, Position);
    return 0;
}

void mTGuiHorizontalSlider::Sync() {
    const int rounded = Round(Position);
    // The byte callback gets only the low 8 bits of the rounded value (300 becomes 44), a
    // SyncFloatDivider of 0 counts as 1, and each callback runs only when set.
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
    // While dragging the position stays unsnapped so the knob follows the pointer smoothly;
    // OnStatic and GuiHover run only when no drag is going on.
    if (FollowMouse) {
        OnMouseHit1();
        SliderMouseOver();
    } else {
        if (r == 3)
            SliderMouseOver();
        else
            SliderNormal();
        // With names or RePosition a released knob settles on the nearest whole step, 3.6 becoming
        // 4.
        if (!Names.empty() || RePosition) Position = float(Round(Position));
        OnStatic();
        GuiHover(r);
    }
    // The change test, labels and Sync come after every position update so all three see this
    // frame's final value.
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

// ---- What both sliders share ---------------------------------------------------------------------

std::string SliderValueText(const std::string& prefix, const std::vector<std::string>& names, float position) {
    const int index = Round(position);
    // Without names the rounded value follows the prefix, "Level " and 6.7 giving "Level 7"; with
    // names an index outside the list gives an empty string, prefix included.
    if (names.empty()) return prefix + std::to_string(index);
    return index >= 0 && std::size_t(index) < names.size() ? prefix + names[std::size_t(index)] : "";
}

void DrawSliderText(mTGui& slider, const std::string& text, bool centre, int width, int height, int dx, int dy) {
    int tx = dx, ty = dy;
    if (centre) {
        // Centring uses integer halves of box and text: width 200 and a 51 pixel text give 100 -
        // 25 = 75 from the slider's x; uncentred, dx and dy are used as they stand.
        tx += TruncToInt(slider.x + float(width / 2 - platform::TextWidth(text) / 2));
        ty += TruncToInt(slider.y + float(height / 2 - platform::TextHeight(text) / 2));
    }
    slider.DrawText_(text, float(tx), float(ty));
}

void SliderChangeTest(mTGui& slider, int& previous, float position) {
    const int now = Round(position);
    // A previous value of -1 means none yet: the first call adopts the current value without
    // firing.
    if (previous == -1) previous = now;
    // Only a change of the rounded value counts: 2.4 to 2.6 moves from 2 to 3 and fires OnChange
    // and the click sound, 2.1 to 2.4 does not.
    if (now != previous) {
        slider.OnChange();
        PlayGuiSoundOf(GuiSound::Click);
    }
    previous = now;
}

void SliderDragStep(byte& follow, int& previousMouse, int pointer, float& position, int maximum, int span) {
    // When MouseDownClearHit(1) reports no press the drag ends, but this last step still applies
    // the pointer's motion.
    if (!MouseDownClearHit(1)) follow = 0;
    if (previousMouse != 0 && span > 0) {
        // Pointer motion is scaled from track units to position units: Maximum 10 over a span of
        // 180 makes an 18 unit move one step; a span of 0 or less moves nothing.
        position += float(pointer - previousMouse) * (float(maximum) / float(span));
        if (position < 0) position = 0;
        if (position > float(maximum)) position = float(maximum);
    }
    previousMouse = pointer;
}
