// Pictures the other parts of the generator borrow from the art part.
#pragma once
#include "writer.h"

namespace assetgen {

// The game's emblem (the ship inside a glowing ring) at size x size pixels, for the window icon.
Rgba IconPicture(int size);

}  // namespace assetgen
