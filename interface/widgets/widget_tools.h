// Small drawing and measuring helpers shared by the widget classes: text measured in a given
// font, looks, centring on the playfield, filled arrows. They draw through the widget, so the
// playfield's scale, zoom and fades apply as for the widget's own drawing.
#pragma once
#include "framework/gui.h"
#include "platform/font.h"

#include <string>
#include <vector>

// Width and height of the text in the font (null: the default font); the current font is kept.
int TextWidthIn(const platform::FontPtr& font, const std::string& text);
int TextHeightIn(const platform::FontPtr& font, const std::string& text);

// A look: blend as given, alpha through the widget's page fade, colour through its colour fade.
void ApplyLook(mTGui& widget, int blend, float alpha, float red, float green, float blue);

// x (or y) that centres a widget of that size at percent of its playfield's width (height);
// the widget's own scale applies. Without a playfield the widget stays where it is.
void CentreX(mTGui& widget, int percent, int width);
void CentreY(mTGui& widget, int percent, int height);

// A filled triangle in the current colour: corner offsets (dx, dy) in widget pixels from the
// centre (cx, cy) in playfield pixels; the offsets follow the render scale.
void DrawTriangle(mTGui& widget, int cx, int cy, const int (&offsets)[6]);

// The text cut at every separator (an empty separator leaves the text whole).
std::vector<std::string> SplitText(const std::string& text, const std::string& separator);
