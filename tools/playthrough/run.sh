#!/bin/bash
# Builds the pilot's playthrough (tests/playthrough/, with the tests' build of this checkout) and
# runs it headless.
#   tools/playthrough/run.sh [--soak MINUTES [--draw N]] [--fair] [--levels FIRST LAST] [build folder]
# --draw N: the soak draws a frame every N updates (0: none).
set -eo pipefail
cd "$(dirname "$0")/../.."
build=build
while [ $# -gt 0 ]; do
    case "$1" in
        --soak) export PLAYTHROUGH_SOAK_MINUTES="$2"; shift 2 ;;
        --draw) export PLAYTHROUGH_SOAK_DRAW="$2"; shift 2 ;;
        --fair) export PLAYTHROUGH_FAIR=1; shift ;;
        --levels) export PLAYTHROUGH_FIRST="$2" PLAYTHROUGH_LAST="$3"; shift 3 ;;
        *) build="$1"; shift ;;
    esac
done
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
nice cmake --build "$build" -j2 --target playthrough
filter='Playthrough.FromLevelZero*'
[ -n "$PLAYTHROUGH_SOAK_MINUTES" ] && filter='Playthrough.Soak'
exec nice "$build/bin/playthrough" --gtest_filter="$filter"
