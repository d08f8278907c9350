/*
 * In saves the platform's render state into Entries[Pointer] and advances. Out steps back and
 * writes the stored state to the platform in the same field order. When the stack is full, Pointer
 * stays at Size - 1, so further In calls keep overwriting the top entry, and the matching Out
 * calls restore only the last of them.
 */
#include "framework/scene/stack2d.h"

#include <algorithm>

int mTStack2d::In() {
    // Clamping keeps the index valid if Pointer was changed from outside.
    Pointer = std::clamp(Pointer, 0, Size - 1);
    State& s = Entries[std::size_t(Pointer)];
    platform::GetColor(s.ColorRed, s.ColorGreen, s.ColorBlue);
    platform::GetClsColor(s.ClsColorRed, s.ClsColorGreen, s.ClsColorBlue);
    platform::GetMaskColor(s.MaskColorRed, s.MaskColorGreen, s.MaskColorBlue);
    platform::GetOrigin(s.OriginX, s.OriginY);
    platform::GetViewport(s.ViewportX, s.ViewportY, s.ViewportWidth, s.ViewportHeight);
    s.Blend = platform::GetBlend();
    s.Alpha = platform::GetAlpha();
    s.Rotation = platform::GetRotation();
    platform::GetScale(s.Scalex, s.Scaley);
    s.LineWidth = platform::GetLineWidth();
    s.Font = platform::GetImageFont();
    s.VirtualWidth = platform::VirtualResolutionWidth();
    s.VirtualHeight = platform::VirtualResolutionHeight();
    if (Pointer < Size - 1) {
        ++Pointer;
        return 0;
    }
    return 1;
}

int mTStack2d::Out() {
    if (Pointer <= 0) return 0;
    // For example, with Pointer 3, entry 2 is restored and Pointer becomes 2, the next free entry.
    Pointer = std::min(Pointer, Size) - 1;
    State& s = Entries[std::size_t(Pointer)];
    platform::SetColor(s.ColorRed, s.ColorGreen, s.ColorBlue);
    platform::SetClsColor(s.ClsColorRed, s.ClsColorGreen, s.ClsColorBlue);
    platform::SetMaskColor(s.MaskColorRed, s.MaskColorGreen, s.MaskColorBlue);
    platform::SetOrigin(s.OriginX, s.OriginY);
    platform::SetViewport(s.ViewportX, s.ViewportY, s.ViewportWidth, s.ViewportHeight);
    platform::SetBlend(s.Blend);
    platform::SetAlpha(s.Alpha);
    platform::SetRotation(s.Rotation);
    platform::SetScale(s.Scalex, s.Scaley);
    platform::SetLineWidth(s.LineWidth);
    platform::SetImageFont(s.Font);
    platform::SetVirtualResolution(s.VirtualWidth, s.VirtualHeight);
    s.Font.reset();  // the entry no longer keeps the font alive
    return 1;
}
