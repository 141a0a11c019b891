#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/grid-before-after.png: the nose and an edge of the right-hand
# ear at step 10 of the swing, zoomed 8 times, as drawn by the build in
# BEFORE_BUILD (above) and in AFTER_BUILD (below), from frelna-probe's frames.
#
#   scripts/grid-zoom.sh BEFORE_BUILD AFTER_BUILD [OUT.png]
#
# Needs ImageMagick's convert.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
before=$1
after=$2
png=${3:-$root/docs/grid-before-after.png}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for side in before after; do
  build=$before
  [[ $side == after ]] && build=$after
  mkdir "$out/$side"
  "$build/tests/windows/probe/frelna-probe" "$out/$side"
  frame=$out/$side/frame-10.ppm
  # The nose (310..330, 255..270) and the ear's edge near (425..445, 160..185).
  convert "$frame" -crop 30x24+305+251 +repage -scale 800% "$out/$side-nose.png"
  convert "$frame" -crop 30x24+420+160 +repage -scale 800% "$out/$side-ear.png"
  convert "$out/$side-nose.png" -size 16x192 xc:white "$out/$side-ear.png" +append "$out/$side.png"
done
convert "$out/before.png" -size 496x16 xc:white "$out/after.png" -append "$png"
echo "wrote $png"
