// The benchmark's door to the renderer (platform/bench_access.h).
#include "platform/bench_access.h"

#include "platform/render_internal.h"

namespace platform {

void* NativeRendererForBenchmarks() { return detail::CurrentCanvas().Renderer; }

void FlushDrawingForBenchmarks() { detail::FlushDrawing(); }

}  // namespace platform
