#include "tools/assetgen/writer.h"

namespace assetgen {

// Placeholder until the pictures are drawn.
void GenerateArt(Writer&) {}

}  // namespace assetgen
