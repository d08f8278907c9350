// Fuzz target for the sprite-image side files: arbitrary text split into lines as a side file is,
// then every key looked up and applied. Nothing may crash; the fields a side file sets must stay
// finite and the blend a known mode or 0.
#include "framework/media/spriteimage.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TextList lines = SplitTextLines(data, size);

    mTSpriteImage image;
    ApplySideFile(image, lines);
    for (float v : {image.Alpha, image.Red, image.Green, image.Blue, image.Rotation, image.ScaleX, image.ScaleY})
        if (!std::isfinite(v)) std::abort();
    if (image.Blend < 0 || image.Blend > 5) std::abort();
    (void)IniGetInt(lines, "width", 0);
    (void)IniGetInt(lines, "height", 0);
    (void)IniGetInt(lines, "count", 0);
    return 0;
}
