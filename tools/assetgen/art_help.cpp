#include "tools/assetgen/art_common.h"
#include "tools/assetgen/art_parts.h"

namespace assetgen::art {

void HelpArt(Writer&) {}

}  // namespace assetgen::art
