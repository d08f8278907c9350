// The update manager's pictures, fonts and drawing helpers, kept behind one small interface so
// the download logic can run with drawing switched off (tests of the logic, the benchmark).
#pragma once
#include "framework/object.h"
#include "platform/font.h"
#include "platform/image.h"

#include <array>
#include <cstdint>
#include <string>

// When false, the progress screens draw nothing and present nothing.
extern bool LauncherDrawingEnabled;

// 0: left glow-box part, 1: glow-box centre part, 2: right glow-box part, 3: the window background.
extern std::array<platform::ImagePtr, 4> LauncherImages;
extern platform::FontPtr LauncherFont;     // the built-in font at size 14
extern platform::FontPtr LauncherBigFont;  // the same at size 24

// Loads the built-in pictures and fonts into the globals above through the framework's resource
// loaders. A picture that cannot be decoded stays null (without a background the window takes its
// fallback size; without the glow-box parts a frame of primitives stands in); a font that cannot
// be opened leaves the platform's default font.
void LoadLauncherArt();
// Puts the icon file on the window; 0 when it is missing or cannot be used.
byte SetLauncherWindowIcon(const std::string& path);
// A progress bar: the box in half the colour, the filled part (value of maximum, clamped to it) in
// the colour. Counts of any size are scaled to what the drawing takes.
void DrawLauncherBar(float x, float y, float width, float height, std::int64_t value, std::int64_t maximum, int r,
                     int g, int b);
// The glow box's stand-in when its pictures are missing: nested translucent frames fading outward.
void DrawGlowFrame(float x, float y, float width, float height);
// Text centred horizontally on the screen at y.
void DrawCentredText(const std::string& text, float y);
