/*
 * Builds small test pictures and files. A colour function fills a pixmap, which can then be
 * written as a PNG, and text and bytes go to and from disk. A failed write records a non-fatal
 * test failure naming the path, so the test keeps running.
 */
#include "tests/support/pictures.h"

#include "platform/codecs/png.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace testsupport {

platform::Pixmap PixmapOf(int width, int height, const std::function<std::uint32_t(int, int)>& colour) {
    platform::Pixmap p;
    p.Width = width;
    p.Height = height;
    // Pixels are pushed row by row, so pixel (x, y) ends up at index y * width + x; a zero or
    // negative size gives no pixels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.Pixels.push_back(colour(x, y));
    return p;
}

void WritePng(const std::string& path, const platform::Pixmap& pixmap) {
    EXPECT_TRUE(platform::SavePng(pixmap, path)) << path;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    // The stream is checked only after writing, so a file that cannot be opened or written shows
    // up here.
    EXPECT_TRUE(file.good()) << path;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector rather
    // than an error.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace testsupport
