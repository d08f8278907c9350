/*
 * Keeps one saved copy of the platform's 2-D render state in savedState: PushRenderState reads
 * each setting from the platform into it, and PopRenderState writes them all back. There is only
 * one slot, so a second push before a pop replaces the first save. ClsColor wraps its own origin,
 * viewport and clear-colour changes in a push and pop, so it also replaces any save a caller made;
 * call it outside a caller's own push and pop.
 */
#include "framework/scene/render_state.h"

#include "platform/font.h"
#include "platform/graphics.h"

namespace {

// Defaults are white drawing colour, black clear and mask colours, mask blend, full alpha and unit
// scale.
struct RenderState {
    int Color[3] = {255, 255, 255}, ClsColor[3] = {0, 0, 0}, MaskColor[3] = {0, 0, 0};
    float OriginX = 0, OriginY = 0;
    int Viewport[4] = {0, 0, 0, 0};
    int Blend = platform::MaskBlend;
    float Alpha = 1, Rotation = 0, ScaleX = 1, ScaleY = 1, LineWidth = 1;
    platform::FontPtr Font;
    float VirtualWidth = 0, VirtualHeight = 0;
};

RenderState savedState;

}  // namespace

void PushRenderState() {
    RenderState& s = savedState;
    platform::GetColor(s.Color[0], s.Color[1], s.Color[2]);
    platform::GetClsColor(s.ClsColor[0], s.ClsColor[1], s.ClsColor[2]);
    platform::GetMaskColor(s.MaskColor[0], s.MaskColor[1], s.MaskColor[2]);
    platform::GetOrigin(s.OriginX, s.OriginY);
    platform::GetViewport(s.Viewport[0], s.Viewport[1], s.Viewport[2], s.Viewport[3]);
    s.Blend = platform::GetBlend();
    s.Alpha = platform::GetAlpha();
    s.Rotation = platform::GetRotation();
    platform::GetScale(s.ScaleX, s.ScaleY);
    s.LineWidth = platform::GetLineWidth();
    s.Font = platform::GetImageFont();
    s.VirtualWidth = platform::VirtualResolutionWidth();
    s.VirtualHeight = platform::VirtualResolutionHeight();
}

void PopRenderState() {
    const RenderState& s = savedState;
    platform::SetColor(s.Color[0], s.Color[1], s.Color[2]);
    platform::SetClsColor(s.ClsColor[0], s.ClsColor[1], s.ClsColor[2]);
    platform::SetMaskColor(s.MaskColor[0], s.MaskColor[1], s.MaskColor[2]);
    platform::SetOrigin(s.OriginX, s.OriginY);
    platform::SetViewport(s.Viewport[0], s.Viewport[1], s.Viewport[2], s.Viewport[3]);
    platform::SetBlend(s.Blend);
    platform::SetAlpha(s.Alpha);
    platform::SetRotation(s.Rotation);
    platform::SetScale(s.ScaleX, s.ScaleY);
    platform::SetLineWidth(s.LineWidth);
    platform::SetImageFont(s.Font);
    platform::SetVirtualResolution(s.VirtualWidth, s.VirtualHeight);
}

void SetViewportClipped(int x, int y, int width, int height) {
    if (x < 0) {
        // A negative x is taken out of the width. For example, x -10 with width 30 gives x 0 and
        // width 20, and x -40 with width 30 gives width 0 rather than a negative size.
        width = -x >= width ? 0 : width + x;
        x = 0;
    }
    if (y < 0) {
        height = -y >= height ? 0 : height + y;
        y = 0;
    }
    platform::SetViewport(x, y, width, height);
}

void ClsColor(int red, int green, int blue) {
    PushRenderState();
    platform::SetOrigin(0, 0);
    // Origin 0 and a viewport covering the whole virtual resolution make Cls clear the full
    // screen, not just the caller's viewport.
    platform::SetViewport(0, 0, int(platform::VirtualResolutionWidth()), int(platform::VirtualResolutionHeight()));
    platform::SetClsColor(red, green, blue);
    platform::Cls();
    PopRenderState();
}
