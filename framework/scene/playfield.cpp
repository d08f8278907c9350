/*
 * Draws a view made of layers, widget pages and an overlay onto the virtual screen, and steps its
 * fades and widget navigation. Previous stores the camera and position so the Tween methods can
 * interpolate between steps. LayerOrigin turns those values into a drawing origin for each layer,
 * which Render, ScreenX, ScreenY and GuiOrigin all use. Render sets the viewport, may clear and
 * fill it, draws each enabled layer at its own origin, then the current widget page, then the
 * overlay hook. Every page operation looks its page up through GuiPage, which returns null for any
 * number outside Guilist.
 */
#include "framework/scene/playfield.h"

#include "framework/gui/gui.h"
#include "framework/gui/guipage.h"
#include "framework/numbers.h"
#include "framework/scene/engine.h"
#include "framework/scene/layer.h"
#include "framework/scene/render_state.h"
#include "framework/scene/stack2d.h"
#include "framework/system/input.h"
#include "platform/graphics.h"
#include "platform/input.h"

#include <cmath>
#include <limits>

namespace {

// The end actions of the fade channels.
enum FadeEnd { NoEndAction, SwitchPage, SwitchAndClearPage };

// A playfield that goes takes every layer with it, tattooed or not: out of the engine, emptied.
void RemovePlayfieldLayers(mTPlayfield& playfield) { ClearLayers(1, &playfield); }

}  // namespace

// ---- Creation ---------------------------------------------------------------------------------

mTPlayfield::mTPlayfield()
    : Height(TruncToInt(platform::VirtualResolutionHeight())), Width(TruncToInt(platform::VirtualResolutionWidth())) {
    // The playfield starts with one empty page, so page 0 (the starting GuiPagePointer) names a
    // real page.
    Guilist.push_back(std::make_shared<mTGuiPage>());
}

mTPlayfield::~mTPlayfield() {
    // Sprites of the layers still shown here are let go with the view.
    for (const auto& layer : Layerlist)
        if (layer) layer->Spritelist.Clear();
}

void mTPlayfield::OnCreated() {
    mTObject::OnCreated();
    // Set needs weak_from_this to lock, and that cannot succeed inside the constructor. So
    // becoming current has to wait until OnCreated.
    if (AutoSetEnabled) Set();
}

int mTPlayfield::Set() {
    // When no shared_ptr owns the playfield, the lock is empty and nothing changes.
    auto self = std::static_pointer_cast<mTPlayfield>(weak_from_this().lock());
    if (self && CurrentEngine) CurrentEngine->PlayfieldPointer = self;
    return 0;
}

int mTPlayfield::AddFirst(mTEngine* engine) {
    if (!engine) engine = CurrentEngine.get();
    auto self = std::static_pointer_cast<mTPlayfield>(weak_from_this().lock());
    if (engine && self) engine->Playfieldlist.AddFirst(self);
    return 0;
}

int mTPlayfield::AddLast(mTEngine* engine) {
    if (!engine) engine = CurrentEngine.get();
    auto self = std::static_pointer_cast<mTPlayfield>(weak_from_this().lock());
    if (engine && self) engine->Playfieldlist.AddLast(self);
    return 0;
}

int mTPlayfield::Remove(mTEngine* engine) {
    Enabled = 0;
    // A tattooed playfield only becomes disabled: it stays in the engine's list and keeps its
    // widgets and layers.
    if (Tattoo) return 0;
    // This is the non-forced clear of the current page, so tattooed widgets survive.
    ClearGui(0, -1);
    RemovePlayfieldLayers(*this);
    if (!engine) engine = CurrentEngine.get();
    auto self = std::static_pointer_cast<mTPlayfield>(weak_from_this().lock());
    // The loop repeats until Remove returns false. This way a playfield that AddFirst or AddLast
    // put in the list more than once leaves it completely.
    if (engine && self)
        while (engine->Playfieldlist.Remove(self)) {
        }
    return 0;
}

// ---- Fades ------------------------------------------------------------------------------------

void mTPlayfield::FadeChannel(float& value, float& rate, int endAction) {
    // A positive rate fades in toward 1 and a negative rate fades out toward 0. Either fade can
    // overshoot by one step before it settles. For example, value 0.95 with rate 0.1 becomes 1.05,
    // and on the next call it is set to 1 with rate 0. Likewise, 0.05 with rate -0.1 goes to
    // -0.05, and the next call ends the fade-out at 0.
    if (rate == 0) return;
    if (rate > 0) {
        if (value < 1) {
            value += rate;
        } else {
            value = 1;
            rate = 0;
        }
        return;
    }
    if (value > 0) {
        value += rate;
        return;
    }
    // The channel settles before its end actions: OnFadeOutDone may start the next fade (build the
    // next page, fade it in), which must not be cancelled here.
    rate = 0;
    value = 0;
    if (endAction == NoEndAction) return;
    SetGuiPage(GuiPageAfterFadeOutDone, nullptr);
    // ClearGui uses GuiPagePointer at this moment, which is the page just switched to. If
    // GuiPageAfterFadeOutDone names no page, the switch does nothing, and the page that was
    // already current is cleared instead.
    if (endAction == SwitchAndClearPage) ClearGui(0, -1);
    OnFadeOutDone();
}

int mTPlayfield::AutoFades() {
    // Each channel ends on its own. If two scene or widget channels finish fading out in the same
    // step, the page switch and OnFadeOutDone run once for each of them.
    FadeChannel(AlphaFade, OffsetAlphaFade, SwitchPage);
    FadeChannel(ColorFade, OffsetColorFade, SwitchPage);
    FadeChannel(GuiAlphaFade, OffsetGuiAlphaFade, SwitchAndClearPage);
    FadeChannel(GuiColorFade, OffsetGuiColorFade, SwitchAndClearPage);
    FadeChannel(OverlayAlphaFade, OffsetOverlayAlphaFade, NoEndAction);
    FadeChannel(OverlayColorFade, OffsetOverlayColorFade, NoEndAction);
    return 0;
}

// ---- Position, camera, size -------------------------------------------------------------------

int mTPlayfield::Previous() {
    PreviousCameraX = CameraX;
    PreviousCameraY = CameraY;
    PreviousX = x;
    PreviousY = y;
    return 0;
}

namespace {
float Tweened(float current, float previous) {
    // Without fixed-step timing or an engine, the current value is used, so the view jumps to its
    // new place instead of sliding there between steps.
    if (!TimingActive || !CurrentEngine) return current;
    return Interpolate(previous, current, CurrentEngine->Tween);
}
}  // namespace

float mTPlayfield::TweenCameraX() { return Tweened(CameraX, PreviousCameraX); }
float mTPlayfield::TweenCameraY() { return Tweened(CameraY, PreviousCameraY); }
float mTPlayfield::TweenX() { return Tweened(x, PreviousX); }
float mTPlayfield::TweenY() { return Tweened(y, PreviousY); }

int mTPlayfield::GetHeight() { return Height; }
int mTPlayfield::GetWidth() { return Width; }

int mTPlayfield::PosX(int percent) {
    // With a virtual width of 800, Width 400 and percent 50, x = 800 / 100 * 50 - 200 = 200, so
    // the view spans 200 to 600 around the centre. PreviousX is left alone, so the view slides
    // there.
    x = float(double(platform::VirtualResolutionWidth()) / 100.0 * percent - double(Width) / 2.0);
    return 0;
}

int mTPlayfield::PosY(int percent) {
    y = float(double(platform::VirtualResolutionHeight()) / 100.0 * percent - double(Height) / 2.0);
    return 0;
}

int mTPlayfield::Resize(int width, int height) {
    Width = width != 0 ? width : TruncToInt(platform::VirtualResolutionWidth());
    Height = height != 0 ? height : TruncToInt(platform::VirtualResolutionHeight());
    return 0;
}

int mTPlayfield::Scale(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // The existing scale is multiplied, not replaced. From ScaleX 1 and a virtual width of 800,
    // Scale(400, …) gives ScaleX 2, and a second Scale(400, …) gives 4.
    ScaleX = float(double(ScaleX) * platform::VirtualResolutionWidth() / width);
    ScaleY = float(double(ScaleY) * platform::VirtualResolutionHeight() / height);
    Width = width;
    Height = height;
    return 0;
}

int mTPlayfield::SetPosition(float newX, float newY) {
    x = PreviousX = newX;
    y = PreviousY = newY;
    return 0;
}

int mTPlayfield::SetX(float newX) {
    x = PreviousX = newX;
    return 0;
}

int mTPlayfield::SetY(float newY) {
    y = PreviousY = newY;
    return 0;
}

int mTPlayfield::SplitScreenLeft() {
    // Only a scale of exactly 1 uses the virtual width. Any other scale halves the current Width.
    // With a virtual width of 800 the left half is 400 - 1 = 399 wide.
    if (ScaleX == 1.0f)
        Width = TruncToInt(platform::VirtualResolutionWidth() / 2.0 - 1);
    else
        Width = Width / 2 - 1;
    return 0;
}

int mTPlayfield::SplitScreenRight() {
    if (ScaleX == 1.0f) {
        // The right half starts at 400 + 1 = 401. With the left half at x 0 and 399 wide, pixels
        // 399 and 400 form the two-pixel gap between the halves.
        x = float(platform::VirtualResolutionWidth() / 2.0);
        Width = TruncToInt(platform::VirtualResolutionWidth() / 2.0 - 1);
    } else {
        x = float(Width / 2);
        Width = Width / 2 - 1;
    }
    x += 1;
    return 0;
}

int mTPlayfield::SplitScreenTop() {
    if (ScaleY == 1.0f)
        Height = TruncToInt(platform::VirtualResolutionHeight() / 2.0 - 1);
    else
        Height = Height / 2 - 1;
    return 0;
}

int mTPlayfield::SplitScreenBottom() {
    if (ScaleY == 1.0f) {
        // This works the same way as SplitScreenRight, applied to y and Height.
        y = float(platform::VirtualResolutionHeight() / 2.0);
        Height = TruncToInt(platform::VirtualResolutionHeight() / 2.0 - 1);
    } else {
        y = float(Height / 2);
        Height = Height / 2 - 1;
    }
    y += 1;
    return 0;
}

// ---- Drawing helpers --------------------------------------------------------------------------

int mTPlayfield::DrawImage_(const std::shared_ptr<platform::Image>& image, float px, float py) {
    platform::DrawImage(image, px * ScaleX * ZoomX, py * ScaleY * ZoomY, 0);
    return 0;
}

int mTPlayfield::DrawText_(const std::string& text, float px, float py) {
    platform::DrawText(text, px * ScaleX * ZoomX, py * ScaleY * ZoomY);
    return 0;
}

int mTPlayfield::DrawRect_(float px, float py, int width, int height) {
    platform::DrawRect(px * ScaleX * ZoomX, py * ScaleY * ZoomY, float(width), float(height));
    return 0;
}

int mTPlayfield::DrawLine_(int x1, int y1, int x2, int y2, byte lastPixel) {
    const float sx = ScaleX * ZoomX, sy = ScaleY * ZoomY;
    platform::DrawLine(float(x1) * sx, float(y1) * sy, float(x2) * sx, float(y2) * sy, lastPixel != 0);
    return 0;
}

int mTPlayfield::SetAlpha_(float alpha) {
    platform::SetAlpha(alpha * OverlayAlphaFade);
    return 0;
}

int mTPlayfield::SetColor_(float red, float green, float blue) {
    platform::SetColor(TruncToInt(red * OverlayColorFade), TruncToInt(green * OverlayColorFade),
                       TruncToInt(blue * OverlayColorFade));
    return 0;
}

int mTPlayfield::SetScale_(float sx, float sy) {
    platform::SetScale(sx * ScaleX * ZoomX, sy * ScaleY * ZoomY);
    return 0;
}

int mTPlayfield::SetViewport_(float vx, float vy, int width, int height) {
    // The mapping matches LayerOrigin without the camera and position, so the zoom point stays
    // fixed. With ZoomX 2, ZoomPointX 100 and ScaleX 1, vx 100 stays at 100 and vx 150 lands at
    // 100 * (1 - 2) + 300 = 200.
    SetViewportClipped(TruncToInt(double(ScaleX) * ZoomPointX * (1.0 - ZoomX) + double(vx) * ZoomX * ScaleX),
                       TruncToInt(double(ScaleY) * ZoomPointY * (1.0 - ZoomY) + double(vy) * ZoomY * ScaleY),
                       TruncToInt(double(width) * ScaleX * ZoomX), TruncToInt(double(height) * ScaleY * ZoomY));
    return 0;
}

// ---- Render -----------------------------------------------------------------------------------

void mTPlayfield::LayerOrigin(double mulu, double& ox, double& oy) {
    // A mulu of 0 drops the camera term, which keeps GuiOrigin's widgets still while layers
    // scroll. The position is scaled but not zoomed. With both scales 1, x 10, CameraX 100 and
    // mulu 0.5, ox = 10 - 50 = -40.
    ox = double(ScaleX) * (double(ZoomPointX) * (1.0 - ZoomX) + TweenX() - double(TweenCameraX()) * ZoomX * mulu);
    oy = double(ScaleY) * (double(ZoomPointY) * (1.0 - ZoomY) + TweenY() - double(TweenCameraY()) * ZoomY * mulu);
}

void mTPlayfield::GuiOrigin(double& ox, double& oy) { LayerOrigin(0.0, ox, oy); }

double mTPlayfield::ScreenX(double layerX, double mulu) {
    double ox, oy;
    LayerOrigin(mulu, ox, oy);
    // The result is the layer origin plus the zoomed, scaled point. With origin -40 and ZoomX 1,
    // layer x 60 lands at 20.
    return ox + layerX * ZoomX * ScaleX;
}

double mTPlayfield::ScreenY(double layerY, double mulu) {
    double ox, oy;
    LayerOrigin(mulu, ox, oy);
    return oy + layerY * ZoomY * ScaleY;
}

int mTPlayfield::RenderLayer(mTLayer& layer) { return layer.Render(this); }

int mTPlayfield::Overlay() { return 0; }
int mTPlayfield::OnFadeOutDone() { return 0; }
int mTPlayfield::Update() { return 0; }

int mTPlayfield::Render(bool pushRenderState) {
    // The In call here is paired with the Out at the end. A caller that passes false has to keep
    // its own render state balanced.
    if (pushRenderState) Stack2d->In();

    const float tx = TweenX(), ty = TweenY();
    platform::SetOrigin(tx, ty);
    // The viewport follows the interpolated position and the scale, but not the zoom.
    SetViewportClipped(TruncToInt(double(tx) * ScaleX), TruncToInt(double(ty) * ScaleY),
                       TruncToInt(double(Width) * ScaleX), TruncToInt(double(Height) * ScaleY));
    if (ClearScreenEnabled) {
        platform::SetClsColor(TruncToInt(Red), TruncToInt(Green), TruncToInt(Blue));
        platform::Cls();
    }
    if (FillEnabled) {
        platform::SetHandle(0, 0);
        platform::SetRotation(0);
        platform::SetBlend(Blend);
        platform::SetAlpha(Alpha);
        platform::SetColor(TruncToInt(Red), TruncToInt(Green), TruncToInt(Blue));
        platform::SetScale(1, 1);
        platform::DrawRect(0, 0, float(double(Width) * ScaleX), float(double(Height) * ScaleY));
    }

    // A layer shown on several playfields is drawn on each, with each one's camera.
    for (const auto& entry : Layerlist) {
        if (!entry || !entry->Enabled) continue;
        const auto layer = entry;  // a sprite's hook may drop the list's reference
        double ox, oy;
        // Each layer gets its own origin from its own Mulu, so layers scroll at different speeds
        // under one camera.
        LayerOrigin(layer->Mulu, ox, oy);
        platform::SetOrigin(float(ox), float(oy));
        RenderLayer(*layer);
    }

    double gx, gy;
    GuiOrigin(gx, gy);
    // The widget origin is set even when GuiEnabled is off, so Overlay always starts from the
    // camera-free origin.
    platform::SetOrigin(float(gx), float(gy));
    if (GuiEnabled) DrawGuiPage();

    if (OverlayEnabled) {
        platform::SetHandle(0, 0);
        platform::SetRotation(0);
        // The overlay starts from blend 3 and the default font. Its alpha and colour go through
        // SetAlpha_ and SetColor_, so the overlay fade channels already apply before Overlay draws
        // anything.
        platform::SetBlend(3);
        SetAlpha_(1);
        SetColor_(255, 255, 255);
        SetScale_(1, 1);
        platform::SetImageFont(nullptr);
        Overlay();
    }

    if (pushRenderState) Stack2d->Out();
    return 0;
}

void mTPlayfield::DrawGuiPage() {
    // The page is held for the whole walk: a widget's hook may switch, clear or drop pages (menu
    // actions happen while drawing). The walk then finishes the page it started on; widgets taken
    // off it ahead of the walk are not drawn.
    const auto page = CurrentGuiPage();
    if (!page) return;
    for (const auto& entry : *page) {
        // Only widgets whose Enabled is exactly 1 are drawn in this walk. GuiLastObject, drawn
        // after the walk, only needs Enabled to be non-zero.
        if (!entry || entry->Enabled != 1) continue;
        const auto widget = entry;
        // GuiLastObject is read again for every widget, because an earlier widget's hook may set
        // or clear it during the walk.
        const auto last = GuiLastObject;
        if (widget == last) continue;
        if (widget->Ghost)
            widget->RenderGhost();
        else if (last)
            widget->RenderStatic();
        else
            widget->Render();
    }
    // The last object is drawn after the page so it lies over it. This holds even when the object
    // belongs to no widget on this page.
    if (const auto last = GuiLastObject; last && last->Enabled != 0) {
        if (last->Ghost)
            last->RenderGhost();
        else
            last->Render();
    }
}

// ---- Widget pages -----------------------------------------------------------------------------

std::shared_ptr<mTGuiPage> mTPlayfield::GuiPage(int page) const {
    // Negative numbers are rejected before the size_t cast, so -1 cannot wrap around to a huge
    // index.
    if (page < 0 || std::size_t(page) >= Guilist.size()) return nullptr;
    return Guilist[std::size_t(page)];
}

int mTPlayfield::SetGuiPages(int count) {
    if (count < 0) count = 0;
    if (count > kMaxGuiPages) count = kMaxGuiPages;
    // The first pages keep their place, and new slots are filled with empty pages. A count of 0
    // leaves no pages, so every page operation then does nothing and no widgets are drawn.
    Guilist.resize(std::size_t(count));
    for (auto& page : Guilist)
        if (!page) page = std::make_shared<mTGuiPage>();
    return 0;
}

int mTPlayfield::SetGuiPage(int page, const std::shared_ptr<mTGui>& focus) {
    const auto target = GuiPage(page);
    if (!target) return 0;
    const auto current = CurrentGuiPage();
    // When the page being left has no keyboard focus, the target's remembered focus is dropped.
    // Otherwise the given focus is used if the target supports the keyboard. Failing both, the
    // target keeps whatever focus it had.
    if (!current || !current->KeyboardCurrentItem)
        target->KeyboardCurrentItem = nullptr;
    else if (focus && target->KeyboardSupportEnabled)
        target->KeyboardCurrentItem = focus;
    GuiPagePointer = page;
    return 0;
}

int mTPlayfield::SetGuiPageName(const std::string& name, int page) {
    // Here page 0 means the current page, so page 0 itself can only be named while it is current.
    // ClearGui and GuiMergePages use -1 for the current page instead.
    if (page == 0) page = GuiPagePointer;
    if (const auto target = GuiPage(page)) target->Name = name;
    return 0;
}

int mTPlayfield::ClearGui(byte force, int page) {
    if (page == -1) page = GuiPagePointer;
    const auto widgets = GuiPage(page);
    if (!widgets) return 0;
    if (force) {
        widgets->KeyboardSupportEnabled = 0;
        widgets->Clear();
        widgets->Name.clear();
        return 0;
    }
    for (auto it = widgets->begin(); it != widgets->end(); ++it)
        if (*it && !(*it)->Tattoo) widgets->RemoveLink(it.GetLink());
    return 0;
}

int mTPlayfield::GuiMergePages(int fromPage, int toPage) {
    if (toPage == -1) toPage = GuiPagePointer;
    const auto from = GuiPage(fromPage), to = GuiPage(toPage);
    if (!from || !to) return 0;
    AppendList<mTGui>(from.get(), to.get());
    return 0;
}

int mTPlayfield::GuiKeyboardSupportEnabled(int page) {
    if (page == 0) page = GuiPagePointer;
    if (const auto target = GuiPage(page)) target->KeyboardSupportEnabled = 1;
    return 0;
}

int mTPlayfield::GuiKeyboardSupportDisabled(int page) {
    if (page == 0) page = GuiPagePointer;
    if (const auto target = GuiPage(page)) target->KeyboardSupportEnabled = 0;
    return 0;
}

// ---- Navigation -------------------------------------------------------------------------------

int mTPlayfield::GuiSetJoyPort(int port) {
    GuiJoyPort = port;
    GuiJoySupportEnabled = 1;
    int leaning = GuiJoyX();
    // Both axes read 0 while support is off, so support is switched on first and then turned off
    // again if the stick already reports a lean.
    if (leaning == 0) leaning = GuiJoyY();
    if (leaning != 0) GuiJoySupportEnabled = 0;
    return 0;
}

byte mTPlayfield::GuiJoyHits() {
    if (!GuiJoySupportEnabled) return 0;
    for (int port = 0; port < JoystickCount; ++port)
        for (int button = 0, last = JoyButtonCount(port); button <= last; ++button)
            if (JoyHitOnce(button, port)) return 1;
    return 0;
}

int mTPlayfield::GuiJoyX() {
    if (!GuiJoySupportEnabled) return 0;
    int result = 0;
    for (int port = 0; port < JoystickCount; ++port)
        if (const int v = GuiJoyXRepeat(port); v != 0) result = v;
    return result;
}

int mTPlayfield::GuiJoyY() {
    if (!GuiJoySupportEnabled) return 0;
    int result = 0;
    for (int port = 0; port < JoystickCount; ++port)
        if (const int v = GuiJoyYRepeat(port); v != 0) result = v;
    return result;
}

int mTPlayfield::GuiKeyboardSupport() {
    const auto page = CurrentGuiPage();
    if (!page || !page->KeyboardSupportEnabled || page->IsEmpty()) return 0;
    // Any mouse motion on either axis drops the keyboard focus and shows the cursor again.
    if (platform::MouseXSpeed() != 0) {
        page->KeyboardCurrentItem = nullptr;
        GuiShowMouse();
    }
    if (platform::MouseYSpeed() != 0) {
        page->KeyboardCurrentItem = nullptr;
        GuiShowMouse();
    }
    if (!page->KeyboardCurrentItem) {
        if (KeyHitOnce(GuiKeyUp) || KeyHitOnce(GuiKeyDown) || KeyHitOnce(GuiKeyLeft) || KeyHitOnce(GuiKeyRight) ||
            GuiJoyX() != 0 || GuiJoyY() != 0) {
            // The first direction key or stick movement is used to pick a focus rather than to
            // move it. The mouse is hidden only if a focusable widget was found.
            page->KeyboardCurrentItem = FirstKeyboardGuiItem(this, GuiPagePointer);
            if (page->KeyboardCurrentItem) GuiHideMouse();
        }
        return 0;
    }
    const auto focus = page->KeyboardCurrentItem;  // Keyboard may move the focus on
    focus->Keyboard();
    return 0;
}
