// Small pictures for tests: pixmaps from a colour function, written as PNG files.
#pragma once
#include "platform/pixmap.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

platform::Pixmap PixmapOf(int width, int height, const std::function<std::uint32_t(int x, int y)>& colour);
// Writes the pixmap as a PNG file; fails the current test when it cannot.
void WritePng(const std::string& path, const platform::Pixmap& pixmap);
void WriteText(const std::string& path, const std::string& text);
std::vector<std::uint8_t> ReadBytes(const std::string& path);

}  // namespace testsupport
