// Fuzz target for the sprite-image side files: arbitrary text split into lines the way the reader
// splits a file, then every key looked up and applied. Nothing may crash; the fields that a side
// file can set must stay finite.
#include "framework/spriteimage.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = char(data[i]);
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);

    mTSpriteImage image;
    ApplySideFile(image, lines);
    for (float v : {image.Alpha, image.Red, image.Green, image.Blue, image.Rotation, image.ScaleX, image.ScaleY})
        if (!std::isfinite(v)) std::abort();
    if (image.Blend < 0 || image.Blend > 5) std::abort();
    (void)sidefile::GetInt(lines, "width", 0);
    (void)sidefile::GetInt(lines, "height", 0);
    (void)sidefile::GetInt(lines, "count", 0);
    return 0;
}
