#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the page with Emscripten: build-web/frelna.html, frelna.js and
# frelna.wasm, all that a web server needs to serve. Installs missing Debian
# 12 packages first. Any arguments go to the configure step, e.g.
# -DFRELNA_WARNINGS_AS_ERRORS=OFF.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/install-deps.sh" --web
# Debian's Emscripten finds its JavaScript modules where Debian's node looks
# for them; a node of another origin first on the PATH looks elsewhere.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cd "$root"
cmake --preset web "$@" >/dev/null
cmake --build --preset web -j "$(nproc 2>/dev/null || echo 2)"
for file in frelna.html frelna.js frelna.wasm; do
  if [[ ! -f "$root/build-web/$file" ]]; then
    echo "frelna: the build finished but wrote no build-web/$file" >&2
    exit 1
  fi
done
echo "frelna: built $root/build-web/frelna.html (with frelna.js and frelna.wasm)"
