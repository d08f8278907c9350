// For the drawing benchmark only: the renderer behind the drawing layer, so the benchmark can draw
// the same frames through the raw renderer and compare. Nothing else may use these.
#pragma once
#include "platform/image.h"

namespace platform {

// The SDL_Renderer* of the open graphics (null while closed).
void* NativeRendererForBenchmarks();
// The SDL_Texture* of an image frame for that renderer (made if needed); null when not drawable.
void* NativeTextureForBenchmarks(const ImagePtr& image, int frame);
// Sends the queued quads to the renderer.
void FlushDrawingForBenchmarks();

}  // namespace platform
