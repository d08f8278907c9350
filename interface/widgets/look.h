// What the widget classes share beyond their base mTGui: applying one of a widget's three looks,
// measuring a text in a given font without disturbing the current one, centring a widget at a
// fraction of its playfield, filled arrows, and cutting a text at a separator.
#pragma once
#include "framework/gui/gui.h"
#include "platform/font.h"

#include <string>
#include <vector>

// Blend, alpha (x the playfield's GuiAlphaFade) and colour (x its GuiColorFade) of a look.
void ApplyLook(mTGui& widget, int blend, float alpha, float red, float green, float blue);
void NormalLook(mTGui& widget);
void GhostLook(mTGui& widget);
void MouseOverLook(mTGui& widget);

// The text's width / height in font (null: the platform's default font); the current font of the
// render state is put back.
int TextWidthIn(const platform::FontPtr& font, const std::string& text);
int TextHeightIn(const platform::FontPtr& font, const std::string& text);

// x (y) so that the widget, measured by GetWidth (GetHeight) at its own scale, is centred at percent
// of its playfield's width (height). Without a playfield nothing changes.
int GuiMidPosX(mTGui& widget, int percent);
int GuiMidPosY(mTGui& widget, int percent);

// A filled triangle in the current colour: corner offsets (dx, dy) in widget pixels from the
// centre (cx, cy) in playfield pixels; the offsets follow the render scale.
void DrawTriangle(mTGui& widget, int cx, int cy, const int (&offsets)[6]);

// The text cut at every separator (an empty separator leaves the text whole).
std::vector<std::string> SplitText(const std::string& text, const std::string& separator);
