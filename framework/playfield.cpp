/*
 * Implements mTPlayfield: a view at the virtual resolution with one empty widget page, widget
 * clearing, removal from an engine, layer drawing and interpolation. Previous stores the
 * step-start camera and position, which the Tween methods blend with the current values by the
 * engine's Tween factor. Without active timing or a current engine they return the current values.
 * Several hooks do nothing here and return 0.
 */
#include "framework/playfield.h"

#include "framework/engine.h"
#include "framework/gui.h"
#include "framework/guipage.h"
#include "framework/layer.h"
#include "framework/stack2d.h"
#include "platform/graphics.h"

namespace {

float Tweened(float current, float previous) {
    if (!TimingActive || !CurrentEngine) return current;
    const double t = CurrentEngine->Tween;
    // With t 0.25, current 10 and previous 6: 10 × 0.25 + 6 × 0.75 = 7.
    return float(double(current) * t + double(previous) * (1.0 - t));
}

}  // namespace

mTPlayfield::mTPlayfield()
    : Height(int(platform::VirtualResolutionHeight())), Width(int(platform::VirtualResolutionWidth())) {
    Guilist.push_back(std::make_shared<mTGuiPage>());
}

int mTPlayfield::AutoFades() { return 0; }

int mTPlayfield::ClearGui(byte force, int page) {
    // -1 picks the current page; an index out of range or a null page leaves everything as it is.
    if (page == -1) page = GuiPagePointer;
    if (page < 0 || std::size_t(page) >= Guilist.size() || !Guilist[std::size_t(page)]) return 0;
    mTGuiPage& widgets = *Guilist[std::size_t(page)];
    if (force) {
        widgets.KeyboardSupportEnabled = 0;
        widgets.Clear();
        widgets.Name.clear();
        return 0;
    }
    for (auto it = widgets.begin(); it != widgets.end(); ++it)
        if (*it && !(*it)->Tattoo) widgets.RemoveLink(it.GetLink());
    return 0;
}

int mTPlayfield::GuiKeyboardSupport() { return 0; }
int mTPlayfield::Previous() {
    PreviousCameraX = CameraX;
    PreviousCameraY = CameraY;
    PreviousX = x;
    PreviousY = y;
    return 0;
}

int mTPlayfield::Remove(mTEngine* engine) {
    Enabled = 0;
    // A tattooed playfield keeps its widgets, layers and place in the engine's list.
    if (Tattoo) return 0;
    // This local reference keeps the playfield alive until Remove returns, even once the engine's
    // list has dropped its own.
    auto self = std::static_pointer_cast<mTPlayfield>(weak_from_this().lock());
    ClearGui(0, -1);
    ClearLayers(1, this);
    if (!engine) engine = CurrentEngine.get();
    if (engine && self) engine->Playfieldlist.Remove(self);
    return 0;
}

// The view, the fill and the widgets come with the playfield's own drawing; the layers are drawn
// here in list order, each with the origin of its parallax factor.
int mTPlayfield::Render(bool pushRenderState) {
    // With false, saving and restoring the render state is left to the caller.
    if (pushRenderState) Stack2d->In();
    RenderPlayfieldLayers(*this);
    if (pushRenderState) Stack2d->Out();
    return 0;
}

float mTPlayfield::TweenCameraX() { return Tweened(CameraX, PreviousCameraX); }
float mTPlayfield::TweenCameraY() { return Tweened(CameraY, PreviousCameraY); }
float mTPlayfield::TweenX() { return Tweened(x, PreviousX); }
float mTPlayfield::TweenY() { return Tweened(y, PreviousY); }
int mTPlayfield::Update() { return 0; }
