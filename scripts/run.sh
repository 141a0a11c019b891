#!/usr/bin/env bash
# Builds frelna (installing what it needs on Debian 12) and launches it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --runtime-only
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target frelna
exec "$root/build/app/frelna" "$@"
