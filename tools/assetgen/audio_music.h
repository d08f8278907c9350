// The music: a small sequencer (notes, instruments, drums from noise) and the five pieces.
#pragma once
#include <vector>

#include "tools/assetgen/writer.h"

namespace assetgen {

// Renders the five pieces as interleaved stereo at audio::kMusicRate (one per entry, in the order
// title, ingame, bosstheme, descent1, gameover); looping pieces wrap their tails into their start.
std::vector<std::vector<float>> RenderMusic();
void GenerateMusic(Writer& out);

}  // namespace assetgen
