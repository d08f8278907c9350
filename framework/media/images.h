// Image utilities: flash masks and greyscale copies, rectangle copies, rounded boxes drawn in
// software, small pixmap helpers, the image savers and screenshots.
#pragma once
#include "framework/object.h"
#include "platform/image.h"
#include "platform/pixmap.h"

#include <string>

// Every pixel of the frame white (or the mean grey), alpha kept. Return 0.
int ImageWhiteMask(const platform::ImagePtr& image, int frame);
int ImageGreyscale(const platform::ImagePtr& image, int frame);
// A one-frame width x height image holding the rectangle of frame 0 at x, y, cut to the source;
// nothing is copied when x or y is negative or outside. Null for a null image or an empty size.
platform::ImagePtr CopyImageRect(const platform::ImagePtr& image, int x, int y, int width, int height);
// A filled box with rounded corners (quarter ovals of corner / 2 radius) in one colour on a
// transparent background, drawn in software; the image is masked and filtered.
platform::Pixmap MakeBoxPixmap(int width, int height, int corner, int red, int green, int blue);
platform::ImagePtr MakeBoxImage(int width, int height, int corner, int red, int green, int blue);

// Small pixmap helpers.
platform::Pixmap BlankPixmap(int width, int height);
void PastePixmap(platform::Pixmap& into, const platform::Pixmap& from, int x, int y);

// ---- Saving images and the screen ------------------------------------------------------------

int SaveImagePNG(const platform::ImagePtr& image, const std::string& path);
int SaveImageJPG(const platform::ImagePtr& image, const std::string& path, int quality = 75);
platform::Pixmap GrabScreen();
int ScreenshotPNG(const std::string& path);
int ScreenshotJPG(const std::string& path, int quality = 75);
