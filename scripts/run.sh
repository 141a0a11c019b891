#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds frelna (installing what it needs on Debian 12) and launches it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --runtime-only
# Only the program: no test or benchmark libraries needed.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFRELNA_BUILD_TESTS=OFF -DFRELNA_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build" --target frelna frelna_translations
exec "$root/build/app/frelna" "$@"
