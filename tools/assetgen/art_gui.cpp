#include "tools/assetgen/art_common.h"
#include "tools/assetgen/art_parts.h"

namespace assetgen::art {

void GuiArt(Writer&) {}
void DrawLogoText(cairo_t*, double) {}

}  // namespace assetgen::art
