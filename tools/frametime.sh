#!/bin/bash
# Frame times of the busiest scenes with the real SDL renderer in a virtual X server (Xvfb):
# once with SDL's OpenGL renderer (Mesa's software rasteriser here) and once with SDL's software
# renderer. Usage: tools/frametime.sh [build folder] (default: build). Needs xvfb (tools/packages.txt)
# and a build with benchmarks (the default).
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
bench="$build/bench/bench_frametime_bench"
[ -x "$bench" ] || { echo "no $bench: build with -DQUELLAR_BENCHMARKS=ON" >&2; exit 1; }
for renderer in opengl software; do
    echo "## SDL renderer: $renderer"
    QUELLAR_DIST_DIR="$build/dist" SDL_RENDER_DRIVER="$renderer" SDL_AUDIODRIVER=dummy \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" --benchmark_format=console 2>&1 |
        grep -E '^\|' || true
done
