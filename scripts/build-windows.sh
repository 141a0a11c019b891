#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the 32-bit Windows program with the MinGW-w64 cross toolchain:
# build-windows/frelna.exe. Installs missing Debian 12 packages first. Any
# arguments go to the configure step, e.g. -DFRELNA_WARNINGS_AS_ERRORS=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh" --windows
cd "$root"
cmake --preset windows "$@" >/dev/null
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)"
exe="$root/build-windows/frelna.exe"
if [[ ! -f "$exe" ]]; then
  echo "frelna: the build finished but wrote no $exe" >&2
  exit 1
fi
echo "frelna: built $exe"
