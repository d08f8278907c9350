// The benchmark's door to the renderer (tests/support/bench_access.h).
#include "tests/support/bench_access.h"

#include "platform/detail/render.h"

namespace platform {

void* NativeRendererForBenchmarks() { return detail::CurrentCanvas().Renderer; }

void FlushDrawingForBenchmarks() { detail::FlushDrawing(); }

}  // namespace platform
