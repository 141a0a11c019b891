#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the probe's figures and the program's first 40 frames twice, with
# our drawing layer and with the Windows build of the same probe run under
# Wine, and prints the pixels that differ, per figure and per frame (by
# shape). Wine serves only as an independent implementation of the same
# drawing calls, run as a black box.
#
#   scripts/compare-with-wine.sh [--max-frame N] [BUILD_DIR]    (default: build)
#
# Needs the dev build's frelna-probe, the MinGW cross toolchain and wine
# (32-bit); builds the Windows probe in build-windows/. Exits 77 when wine or
# the toolchain is missing, 1 when --max-frame is given and a frame differs
# in more pixels than that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
compare_args=()
if [[ ${1:-} == --max-frame ]]; then
  compare_args=(--max-frame "$2")
  shift 2
fi
build=${1:-$root/build}
probe=$build/tests/windows/probe/frelna-probe
[[ -x $probe ]] || { echo "compare-with-wine: no $probe (build first)" >&2; exit 2; }
for tool in wine i686-w64-mingw32-g++; do
  command -v "$tool" >/dev/null || { echo "compare-with-wine: $tool not found, skipped" >&2; exit 77; }
done

cd "$root"
if [[ ! -f build-windows/build.ninja ]]; then cmake --preset windows >/dev/null; fi
cmake --build --preset windows --target frelna-probe >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir "$out/ours" "$out/wine"
"$probe" "$out/ours"
# A private prefix kept beside the Windows build, made once (its first
# start takes some seconds); no Mono or Gecko, no display needed.
export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wineprefix}
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
env -u DISPLAY -u WAYLAND_DISPLAY wine build-windows/frelna-probe.exe "Z:${out//\//\\}\\wine" </dev/null
python3 tests/windows/probe/compare.py "$out/ours" "$out/wine" "${compare_args[@]}"
