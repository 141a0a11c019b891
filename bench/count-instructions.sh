#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of the frame and of the drawing calls it makes,
# counted by callgrind over frelna-bench's DrawFrame benchmark; with --tick,
# of a whole warm timer tick (the frame, the copy into the window and the
# damage taken from it) and of its parts, over the Tick benchmark. Unlike
# the benchmark's timings, the counts do not move with the machine's load,
# so they are the yardstick for changes to the drawing code. The benchmark
# runs for half a second of its own time, a thousand calls or more under
# callgrind: with fewer, the first call's whole fill of a fresh bitmap
# weighs in the averages and moves them with the number of calls.
#
#   bench/count-instructions.sh [--tick] [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=frame
if [[ ${1:-} == --tick ]]; then
  mode=tick
  shift
fi
build=${1:-$root/build}
bench=$build/bench/frelna-bench
[[ -x $bench ]] || { echo "count-instructions: no $bench (build first)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "count-instructions: valgrind is not installed" >&2; exit 2; }

if [[ $mode == tick ]]; then
  collect='(anonymous namespace)::Tick(*)'
  filter='^Tick(/|$)'
  functions=(Tick DrawFrame BitBlt TakeDamage FillRect SetPixel)
else
  collect='DrawFrame()'
  filter='^DrawFrame'
  functions=(DrawFrame DrawHead DrawEar ComputeEarOutline SetPixel CreatePolygonRgn FillRgn FillRect
    Ellipse Arc LineTo MoveToEx SelectObject CreatePen CreateSolidBrush DeleteObject)
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" --toggle-collect="$collect" \
  "$bench" --benchmark_filter="$filter" --benchmark_min_time=0.5 --benchmark_repetitions=1 \
  >/dev/null 2>"$out/valgrind.log" || { cat "$out/valgrind.log" >&2; exit 1; }
python3 "$root/bench/callgrind_calls.py" "$out/callgrind.out" "${functions[@]}"
