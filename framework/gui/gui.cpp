/*
 * Base behaviour of on-screen widgets. A new widget binds weakly to the engine's current playfield
 * and page, and is placed on a page only by AddFirst or AddLast. The drawing wrappers multiply
 * positions by the playfield's scale times zoom and apply its alpha and colour fades, so widget
 * code works in playfield pixels. A widget's reaction is GuiReactBox: first a pointer hit test,
 * then, outside the box, KeyBoardSupport. GuiHover turns that result into a one-time hover sound
 * through MouseOverCache. The Keyboard methods move the page's KeyboardCurrentItem, which is the
 * focus shared by all widgets on the page, to the nearest suitable neighbour.
 */
#include "framework/gui/gui.h"

#include "framework/gui/guipage.h"
#include "framework/media/sound.h"
#include "framework/numbers.h"
#include "framework/scene/engine.h"
#include "framework/scene/playfield.h"
#include "framework/scene/render_state.h"
#include "framework/system/input.h"
#include "platform/graphics.h"
#include "platform/input.h"

int mTTask::Render() { return 0; }
int mTTask::Update() { return 0; }

// A set GuiSoundPlayer takes every sound, and then no module sound plays. Otherwise each sound
// plays only when its handle is non-zero, with its own rate and volume.
void PlayGuiSoundOf(GuiSound sound) {
    if (GuiSoundPlayer) {
        GuiSoundPlayer(sound);
        return;
    }
    switch (sound) {
        case GuiSound::Click:
            if (GuiClickSound) PlayGuiSound(GuiClickSound, GuiClickRate, 0, 0, GuiClickVolume);
            break;
        case GuiSound::Hover:
            if (GuiHoverSound) PlayGuiSound(GuiHoverSound, GuiHoverRate, 0, 0, GuiHoverVolume);
            break;
        case GuiSound::RightClick:
            if (GuiRightClickSound) PlayGuiSound(GuiRightClickSound, GuiRightClickRate, 0, 0, GuiRightClickVolume);
            break;
    }
}

// ---- mTGui ------------------------------------------------------------------------------------

mTGui::mTGui() {
    // The widget is bound but sits on no page yet. Without an engine or playfield, Playfield stays
    // empty and the scale factors fall back to 1.
    if (CurrentEngine && CurrentEngine->PlayfieldPointer) {
        Playfield = CurrentEngine->PlayfieldPointer;
        GuiPagePointer = CurrentEngine->PlayfieldPointer->GuiPagePointer;
    }
}

mTGui::~mTGui() { Playfield.reset(); }

// When no shared_ptr owns the widget, lock yields null, so AddTo and Remove then do nothing.
std::shared_ptr<mTGui> mTGui::Self() { return std::static_pointer_cast<mTGui>(weak_from_this().lock()); }

float mTGui::ScaleFactorX() {
    const auto p = GetPlayfield();
    // Scale times zoom, for example ScaleX 2 and ZoomX 0.5 give a factor of 1.
    return p ? p->ScaleX * p->ZoomX : 1.0f;
}

float mTGui::ScaleFactorY() {
    const auto p = GetPlayfield();
    return p ? p->ScaleY * p->ZoomY : 1.0f;
}

// Every path returns 0, so a caller cannot tell a failed add from a successful one.
int mTGui::AddTo(mTPlayfield* playfield, int page, bool first) {
    std::shared_ptr<mTPlayfield> owner;
    if (playfield)
        owner = std::static_pointer_cast<mTPlayfield>(playfield->weak_from_this().lock());
    else if (CurrentEngine)
        owner = CurrentEngine->PlayfieldPointer;
    const auto self = Self();
    if (!owner || !self) return 0;
    if (page == -1) page = owner->GuiPagePointer;
    const auto target = owner->GuiPage(page);
    if (!target) return 0;
    if (first)
        target->AddFirst(self);
    else
        target->AddLast(self);
    // GuiPagePointer and Playfield are recorded only after a successful add, so Remove later looks
    // on the page the widget really joined.
    GuiPagePointer = page;
    Playfield = owner;
    return 0;
}

int mTGui::AddFirst(mTPlayfield* playfield, int page) { return AddTo(playfield, page, true); }
int mTGui::AddLast(mTPlayfield* playfield, int page) { return AddTo(playfield, page, false); }

// Playfield and GuiPagePointer are kept after removal, so the drawing wrappers still scale by the
// old playfield.
int mTGui::Remove() {
    if (Tattoo) {
        Enabled = 0;
        return 0;
    }
    const auto owner = GetPlayfield();
    const auto self = Self();
    if (!owner || !self) return 0;
    if (const auto page = owner->GuiPage(GuiPagePointer)) page->Remove(self);
    return 0;
}

// ---- Drawing ----------------------------------------------------------------------------------

int mTGui::DrawImage_(const std::shared_ptr<platform::Image>& image, float px, float py) {
    // Only the position is scaled; the image's size follows the render scale, which SetScale_
    // sets.
    platform::DrawImage(image, px * ScaleFactorX(), py * ScaleFactorY(), 0);
    return 0;
}

int mTGui::DrawText_(const std::string& text, float px, float py) {
    platform::DrawText(text, px * ScaleFactorX(), py * ScaleFactorY());
    return 0;
}

int mTGui::DrawRect_(float px, float py, int width, int height) {
    platform::DrawRect(px * ScaleFactorX(), py * ScaleFactorY(), float(width), float(height));
    return 0;
}

int mTGui::DrawLine_(int x1, int y1, int x2, int y2, byte lastPixel) {
    const float sx = ScaleFactorX(), sy = ScaleFactorY();
    platform::DrawLine(float(x1) * sx, float(y1) * sy, float(x2) * sx, float(y2) * sy, lastPixel != 0);
    return 0;
}

// Width and height lose 1 so the outline stays inside the box. For example, px 10 with width 5
// gives x1 10 and x2 14; with grow 2, x1 becomes 8 while x2 stays 14.
int mTGui::DrawRectLines_(float px, float py, int width, int height, int grow) {
    double w = double(width) - 1, h = double(height) - 1;
    const float lineWidth = platform::GetLineWidth();
    float scaleX, scaleY;
    platform::GetScale(scaleX, scaleY);
    // The render scale is reset to 1 while drawing, so DrawLine_'s own scaling is the only scaling
    // applied.
    platform::SetScale(1, 1);
    double left = px, top = py;
    if (grow > 0) {
        // The outline grows out on the left and top only.
        left -= grow;
        top -= grow;
        w += grow;
        h += grow;
    }
    const int x1 = TruncToInt(left), y1 = TruncToInt(top);
    const int x2 = TruncToInt(left + w), y2 = TruncToInt(top + h);
    DrawLine_(x1, y1, x2, y1, 0);
    DrawLine_(x1, y2, x2, y2, 0);
    DrawLine_(x1, y1, x1, y2, 0);
    DrawLine_(x2, y1, x2, y2, 0);
    // Scale and line width are read before drawing and written back afterwards, so the caller's
    // render state survives.
    platform::SetScale(scaleX, scaleY);
    platform::SetLineWidth(lineWidth);
    return 0;
}

int mTGui::SetAlpha_(float alpha) {
    const auto p = GetPlayfield();
    // For example, alpha 0.8 with a fade of 0.5 gives 0.4.
    platform::SetAlpha(alpha * (p ? p->GuiAlphaFade : 1.0f));
    return 0;
}

int mTGui::SetColor_(float red, float green, float blue) {
    const auto p = GetPlayfield();
    const float fade = p ? p->GuiColorFade : 1.0f;
    platform::SetColor(TruncToInt(red * fade), TruncToInt(green * fade), TruncToInt(blue * fade));
    return 0;
}

int mTGui::SetScale_(float sx, float sy) {
    platform::SetScale(sx * ScaleFactorX(), sy * ScaleFactorY());
    return 0;
}

// The zoom offset keeps the viewport in place around the zoom point. For example, ScaleX 1,
// ZoomPointX 400 and ZoomX 0.5 give an offset of 200; then vx 100 times the factor 0.5 lands at
// 250.
int mTGui::SetViewport_(float vx, float vy, int width, int height) {
    const auto p = GetPlayfield();
    const double zx = p ? double(p->ScaleX) * p->ZoomPointX * (1.0 - p->ZoomX) : 0.0;
    const double zy = p ? double(p->ScaleY) * p->ZoomPointY * (1.0 - p->ZoomY) : 0.0;
    const double sx = ScaleFactorX(), sy = ScaleFactorY();
    SetViewportClipped(TruncToInt(zx + vx * sx), TruncToInt(zy + vy * sy), TruncToInt(width * sx),
                       TruncToInt(height * sy));
    return 0;
}

float mTGui::x_() { return x * ScaleFactorX(); }
float mTGui::y_() { return y * ScaleFactorY(); }

// For example, a playfield width of 800 and 25 percent give x 200. Without a playfield, x is left
// unchanged.
int mTGui::PosX(int percent) {
    const auto p = GetPlayfield();
    if (p) x = float(double(p->Width) / 100.0 * percent);
    return 0;
}

int mTGui::PosY(int percent) {
    const auto p = GetPlayfield();
    if (p) y = float(double(p->Height) / 100.0 * percent);
    return 0;
}

// ---- Hooks ------------------------------------------------------------------------------------

int mTGui::GetHeight() { return 0; }
// The hooks do nothing and return 0; widget classes override the ones they use.
int mTGui::GetWidth() { return 0; }
int mTGui::OnMouseHit1() { return 0; }
int mTGui::OnMouseHit2() { return 0; }
int mTGui::OnMouseDown1() { return 0; }
int mTGui::OnMouseDown2() { return 0; }
int mTGui::OnMouseOver() { return 0; }
int mTGui::OnChange() { return 0; }
int mTGui::OnStatic() { return 0; }
int mTGui::OnEnter() { return 0; }
int mTGui::OnSelect() { return 0; }
int mTGui::RenderGhost() { return 0; }
int mTGui::RenderStatic() { return 0; }

// ---- Reacting ---------------------------------------------------------------------------------

int mTGui::KeyBoardSupport() {
    const auto p = GetPlayfield();
    if (!p) return 0;
    const auto page = p->CurrentGuiPage();
    const auto self = Self();
    // The widget answers only if keyboard support is on for the current page and this widget is
    // that page's focus item.
    if (!page || !self || !page->KeyboardSupportEnabled || page->KeyboardCurrentItem != self) return 0;
    // A focus item that is no longer on the page still reports 3, without OnMouseOver or a confirm
    // check.
    if (!page->Contains(self)) return 3;
    OnMouseOver();
    if (KeyHitOnce(p->GuiKeyConfirm) || p->GuiJoyHits()) {
        PlayGuiSoundOf(GuiSound::Click);
        OnMouseHit1();
        return 1;
    }
    return 3;
}

int mTGui::GuiReact(float width, float height) { return GuiReactBox(0, 0, width, height, false); }

// The box is measured from the widget's corner. For example, x 100, boxLeft 4, boxRight 60 and
// ScaleX 2 give left 108 and width 112.
int mTGui::GuiReactBox(float boxLeft, float boxTop, float boxRight, float boxBottom, bool rightClick) {
    const auto p = GetPlayfield();
    // Any fade other than exactly 1 blocks both the mouse and the keyboard reaction.
    if (!p || p->GuiAlphaFade != 1.0f || p->GuiColorFade != 1.0f) return 0;
    // The box's corners from the widget's corner, in its own scale.
    if (PointerInside(x + double(boxLeft) * ScaleX, y + double(boxTop) * ScaleY, (double(boxRight) - boxLeft) * ScaleX,
                      (double(boxBottom) - boxTop) * ScaleY)) {
        OnMouseOver();
        if (MouseHitOnce(1)) {
            // Here the hook runs before the click sound, whereas the keyboard confirm plays the
            // sound first.
            OnMouseHit1();
            PlayGuiSoundOf(GuiSound::Click);
            return 1;
        }
        // A frame with a left click never reaches the right-click test.
        if (rightClick && MouseHitOnce(2)) {
            OnMouseHit2();
            PlayGuiSoundOf(GuiSound::RightClick);
            return 2;
        }
        return 3;
    }
    // Outside the box the keyboard focus decides, so a focused widget reports 3 even while the
    // pointer is elsewhere.
    return KeyBoardSupport();
}

bool mTGui::PointerInside(double left, double top, double width, double height) {
    // A GuiMouseMode of 0, set by GuiHideMouse, disables every hit test.
    if (!GuiMouseMode) return false;
    float ox, oy;
    platform::GetOrigin(ox, oy);
    const double sx = ScaleFactorX(), sy = ScaleFactorY();
    const double l = double(ox) + left * sx, t = double(oy) + top * sy;
    const double r = l + width * sx, b = t + height * sy;
    const double mx = platform::MouseX(), my = platform::MouseY();
    // The test is strict. With origin 0, left 10, width 20 and scale 1, mouse x 10 and 30 miss,
    // while 11 to 29 hit.
    return l < mx && mx < r && t < my && my < b;
}

// For example, results 3, 3, 0, 1 play the hover sound on the first 3 and again on the 1, because
// the 0 clears the cache.
int mTGui::GuiHover(int result) {
    if (result == 0) {
        MouseOverCache = 0;
    } else if (MouseOverCache == 0) {
        PlayGuiSoundOf(GuiSound::Hover);
        MouseOverCache = byte(result);
    }
    return result;
}

// ---- Focus moves ------------------------------------------------------------------------------

int mTGui::Keyboard() {
    // Both axes are read in one call, so a diagonal input can move the focus twice.
    KeyboardHorizontal();
    KeyboardVertical();
    return 0;
}

namespace {

// The widget a focus move lands on: among the candidates of the page that pass the test, the one
// that better() prefers; the first met wins a tie.
template <class Accept, class Better>
std::shared_ptr<mTGui> FindMove(const mTGuiPage& page, const std::shared_ptr<mTGui>& cur, Accept accept,
                                Better better) {
    // Because better() is strict, a tie keeps the candidate met first in page order.
    std::shared_ptr<mTGui> found;
    for (const auto& g : page) {
        if (!g || g == cur || g->Enabled == 0 || !g->Visible || g->Ghost != 0 || g->GuiKeyboardSupportEnabled == 0)
            continue;
        if (!accept(*g)) continue;
        if (!found || better(*g, *found)) found = g;
    }
    return found;
}

}  // namespace

int mTGui::KeyboardHorizontal() {
    const auto p = GetPlayfield();
    if (!p) return 0;
    const auto page = p->GuiPage(GuiPagePointer);
    if (!page) return 0;
    // Left accepts only widgets with exactly the same y and an x no larger than the current one,
    // and prefers the largest x. For example, from x 300 the candidates at 100, 200 and 400 give
    // 200.
    if (KeyHitOnce(p->GuiKeyLeft) || p->GuiJoyX() == -1) {
        if (const auto cur = page->KeyboardCurrentItem) {
            const auto next = FindMove(
                *page, cur, [&](const mTGui& g) { return g.y == cur->y && g.x <= cur->x; },
                [](const mTGui& a, const mTGui& b) { return a.x > b.x; });
            // With no candidate the focus stays put; the edge of a row does not wrap.
            if (next) page->KeyboardCurrentItem = next;
        }
    }
    if (KeyHitOnce(p->GuiKeyRight) || p->GuiJoyX() == 1) {
        if (const auto cur = page->KeyboardCurrentItem) {
            const auto next = FindMove(
                *page, cur, [&](const mTGui& g) { return g.y == cur->y && g.x >= cur->x; },
                [](const mTGui& a, const mTGui& b) { return a.x < b.x; });
            if (next) page->KeyboardCurrentItem = next;
        }
    }
    return 0;
}

int mTGui::KeyboardVertical() {
    const auto p = GetPlayfield();
    if (!p) return 0;
    const auto page = p->GuiPage(GuiPagePointer);
    if (!page) return 0;
    // Up ignores x and picks the nearest row above. From y 200, a widget at y 150 beats one at y
    // 100 wherever they sit horizontally.
    if (KeyHitOnce(p->GuiKeyUp) || p->GuiJoyY() == -1) {
        if (const auto cur = page->KeyboardCurrentItem) {
            const auto next = FindMove(
                *page, cur, [&](const mTGui& g) { return g.y < cur->y; },
                [](const mTGui& a, const mTGui& b) { return a.y > b.y; });
            if (next) page->KeyboardCurrentItem = next;
        }
    }
    if (KeyHitOnce(p->GuiKeyDown) || p->GuiJoyY() == 1) {
        if (const auto cur = page->KeyboardCurrentItem) {
            const auto next = FindMove(
                *page, cur, [&](const mTGui& g) { return g.y > cur->y; },
                [](const mTGui& a, const mTGui& b) { return a.y < b.y; });
            if (next) page->KeyboardCurrentItem = next;
        }
    }
    return 0;
}
