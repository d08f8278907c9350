// The menu's look classes (see menu_look.h).
#include "interface/menu/menu_look.h"

#include "framework/gui/guipage.h"
#include "framework/scene/engine.h"
#include "framework/system/input.h"
#include "interface/menu/menu_playfield.h"
#include "interface/menu/menu_style.h"
#include "interface/widgets/look.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace {

constexpr int kKeyEscape = 27;

// Fills three per-channel float fields from one menu colour, because the link stores its colours
// channel by channel rather than as a MenuColor.
void Colour(float& red, float& green, float& blue, const MenuColor& color) {
    red = color.Red;
    green = color.Green;
    blue = color.Blue;
}

}  // namespace

// Empty when the widget has no playfield or its playfield is not an mTInterface_Playfield, because
// dynamic_pointer_cast gives an empty pointer when the type does not match.
std::shared_ptr<mTInterface_Playfield> MenuOf(const mTGui& widget) {
    return std::dynamic_pointer_cast<mTInterface_Playfield>(widget.GetPlayfield());
}

// A triangle wave. Starting at 1.0 with offset -0.02, alpha goes 0.98, 0.96 and so on. The 26th
// step would reach 0.48, so alpha is clamped to 0.5 and the offset turns to +0.02. Above 1.0 it
// clamps the same way and turns back down.
void PulseAlpha(float& alpha, float& offset) {
    alpha += offset;
    if (alpha < 0.5f) {
        alpha = 0.5f;
        offset = 0.02f;
    } else if (alpha > 1.0f) {
        alpha = 1.0f;
        offset = -0.02f;
    }
}

// ---- Look classes --------------------------------------------------------------------------------

mTInterface_TyperLink::mTInterface_TyperLink() {
    GhostAlpha = MenuGhostAlpha;
    Colour(GhostRed, GhostGreen, GhostBlue, MenuGhostColor);
    Colour(Red, Green, Blue, MenuTextColor);
    Colour(MouseOverRed, MouseOverGreen, MouseOverBlue, MenuMouseOverColor);
}

int mTInterface_TyperLink::Render() {
    // The base link draws first, and its result is passed back unchanged.
    const int result = mTGuiTyperLink::Render();
    const auto menu = Menu();
    // The pulse moves one step per Render call, and only while the menu flickers, mouse-over is on
    // and the entry is hovered or focused. Otherwise MouseOverAlpha stays where it last stopped.
    if (menu && menu->Flicker && MouseOverEnabled && MouseOver2()) PulseAlpha(MouseOverAlpha, AlphaOffset);
    return result;
}

int mTInterface_TyperLink::MouseOver2() {
    const auto playfield = GetPlayfield();
    // No playfield, or a playfield whose alpha or colour fade is not exactly 1.0, counts as not
    // hovered, so entries don't pulse while a fade runs.
    if (!playfield || playfield->GuiAlphaFade != 1.0f || playfield->GuiColorFade != 1.0f) return 0;
    if (GuiMouseMode) {
        float ox, oy, hx, hy;
        platform::GetOrigin(ox, oy);
        platform::GetHandle(hx, hy);
        // The on-screen box of the text is the origin plus the widget's position, moved back by
        // the handle times zoom×scale. For example, origin 0, x_ 100, handle 10 and sx 2 give left
        // 80.
        const float sx = playfield->ZoomX * playfield->ScaleX, sy = playfield->ZoomY * playfield->ScaleY;
        const float left = ox + x_() - hx * sx, top = oy + y_() - hy * sy;
        const float width = float(platform::TextWidth(Text)) * ScaleX * sx;
        const float height = float(platform::TextHeight(Text)) * ScaleY * sy;
        const float mx = platform::MouseX(), my = platform::MouseY();
        // The bounds are strict, so a pointer lying exactly on an edge is outside.
        return mx > left && mx < left + width && my > top && my < top + height ? 1 : 0;
    }
    // In keyboard mode, "over" means focused: the current page must have keyboard support, its
    // current item must be this entry, and the page must contain it.
    const auto page = playfield->CurrentGuiPage();
    const auto self = Self();
    return page && page->KeyboardSupportEnabled && page->KeyboardCurrentItem == self && page->Contains(self) ? 1 : 0;
}

int mTInterface_TyperLink::EscapeActs() {
    // Returns 0 whether or not Esc was hit.
    if (KeyHitOnce(kKeyEscape)) OnMouseHit1();
    return 0;
}

void mTInterface_TyperLink::SetCentredText(const std::string& text) {
    Text = text;
    // The centring runs after the text is set, so it uses the new text.
    MidPosx(50);
}

void mTInterface_Button::DrawButtonImage(int blend, float alpha, float red, float green, float blue) {
    const auto menu = Menu();
    // With no menu or no ButtonImage, nothing is drawn.
    if (!menu || !menu->ButtonImage) return;
    const auto& image = menu->ButtonImage;
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    platform::SetBlend(blend);
    SetAlpha_(alpha);
    SetColor_(red, green, blue);
    // Centres the image over the link. An image 200 wide on a link 150 wide gives dx 25, drawn 25
    // left of x. The offset is negative when the image is narrower.
    const int dx = (platform::ImageWidth(image) - GetWidth()) / 2;
    const int dy = (platform::ImageHeight(image) - GetHeight()) / 2;
    DrawImage_(image, x - float(dx), y - float(dy));
}

int mTInterface_Button::Render() {
    // The image is drawn before the link's own Render, so the text goes over it.
    if (const auto menu = Menu()) DrawButtonImage(Blend, menu->GuiSurfaceAlpha, Red, Green, Blue);
    return mTInterface_TyperLink::Render();
}

int mTInterface_Button::RenderGhost() {
    // The ghost image uses blend 3, a quarter of the alpha and half of each colour channel.
    DrawButtonImage(3, Alpha * 0.25f, Red / 2, Green / 2, Blue / 2);
    return mTGuiTyperLink::RenderGhost();
}

// With a picture, the separator's size is the picture's; otherwise it is Width and LineWidth.
int mTInterface_Separator::GetWidth() { return ImagePointer ? platform::ImageWidth(ImagePointer) : Width; }

int mTInterface_Separator::GetHeight() { return ImagePointer ? platform::ImageHeight(ImagePointer) : int(LineWidth); }

int mTInterface_Separator::Render() {
    // Without a picture, the base separator draws itself.
    if (!ImagePointer) return mTGuiSeparator::Render();
    SetScale_(ScaleX, ScaleY);
    platform::SetRotation(0);
    NormalLook(*this);
    DrawImage_(ImagePointer, x, y);
    return 0;
}

int mTInterface_Slider::OnMouseOver() {
    const auto menu = MenuOf(*this);
    if (!menu || !menu->Flicker) return 0;
    // Without a mouse-over image, the knob pulses its alpha like the links do.
    if (!SliderImageMouseOverPointer) {
        PulseAlpha(MouseOverAlpha, AlphaOffset);
        return 0;
    }
    SliderImageMouseOverRed += ColorOffset;
    SliderImageMouseOverGreen += ColorOffset;
    SliderImageMouseOverBlue += ColorOffset;
    // Only Red is tested. The three channels move together, and each clamp sets all of them equal.
    // From 255 with -5, the 26th step reaches 125, so they clamp to 128 and the step turns to +5.
    if (SliderImageMouseOverRed < 128) {
        SliderImageMouseOverRed = SliderImageMouseOverGreen = SliderImageMouseOverBlue = 128;
        ColorOffset = 5;
    } else if (SliderImageMouseOverRed > 255) {
        SliderImageMouseOverRed = SliderImageMouseOverGreen = SliderImageMouseOverBlue = 255;
        ColorOffset = -5;
    }
    return 0;
}
