#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's tick as WebAssembly, timed in node, without a browser: the
# drawing and the copy into the window (bench/web-tick/tick.cpp), warm and
# 50 ms apart. Linked from the web build's own libraries of the drawing
# code, compiled as the page's are, so that a change to gfx/ or scene/ can
# be timed as the page runs it; a browser adds the page, its canvas and its
# other work around it.
#
#   bench/web-tick.sh [BUILD_WEB_DIR]     (default: build-web, which scripts/build-web.sh makes)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}
for lib in scene/libfrelna_scene.a gfx/libfrelna_gfx.a platform/kernel/libfrelna_kernel.a; do
  [[ -f $build/$lib ]] || { echo "web-tick: no $build/$lib (scripts/build-web.sh first)" >&2; exit 2; }
done
for tool in em++ node; do
  command -v $tool >/dev/null || { echo "web-tick: $tool is not installed" >&2; exit 2; }
done
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
em++ -O3 -std=c++20 -I"$root" "$root/bench/web-tick/tick.cpp" \
  "$build/scene/libfrelna_scene.a" "$build/gfx/libfrelna_gfx.a" \
  "$build/platform/kernel/libfrelna_kernel.a" \
  -sENVIRONMENT=node -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 \
  -sEXPORTED_FUNCTIONS=_frelna_tick_setup,_frelna_tick -o "$out/tick.js"
node "$root/bench/web-tick/drive.js" "$out/tick.js"
