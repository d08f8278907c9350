#include "game/startup/commandline.h"

#include "framework/files/inifile.h"
#include "framework/settings.h"
#include "game/world/leveltable.h"

#include <algorithm>
#include <cmath>

namespace {
// "nan" and "inf" read as numbers, but a volume that is not finite would silence or break every
// channel it reaches.
float VolumeFromText(const std::string& text) {
    const float value = TextToFloat(text);
    return std::isfinite(value) ? value : 0.0f;
}
}  // namespace

int ReadCommandLine(const std::vector<std::string>& args) {
    if (args.size() != 3) return 0;
    MusicVolume = VolumeFromText(args[0]);
    SfxVolume = VolumeFromText(args[1]);
    // The levels are 0 to 50: a number beyond them starts at the nearer end.
    StartLevel = std::clamp(TextToInt(args[2]), kFirstLevel, kLastLevel);
    return 1;
}
