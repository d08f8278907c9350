// For the drawing benchmark only: the renderer behind the drawing layer, so the benchmark can draw
// the same frames through the raw renderer and compare. Nothing else may use these.
#pragma once

namespace platform {

// The SDL_Renderer* of the open graphics (null while closed).
void* NativeRendererForBenchmarks();
// Sends the queued quads to the renderer.
void FlushDrawingForBenchmarks();

}  // namespace platform
