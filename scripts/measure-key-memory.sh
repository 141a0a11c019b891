#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures how the program's resident memory grows while it takes key taps
# (figures, not tests), under its own Xvfb and openbox: RSS after a warm-up
# of 500 taps, then after TAPS more; the growth, median of RUNS launches.
# Beside it, the growth of a launch left alone for as long, with no keys.
# usage: scripts/measure-key-memory.sh [TAPS] [RUNS]   (20000 and 5 unless given)
# Builds frelna in build/ first when needed (FRELNA_BUILD_DIR to use another).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FRELNA_BUILD_DIR:-$root/build}
taps=${1:-20000}
runs=${2:-5}

if [[ ! -x "$build/app/frelna" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target frelna x11-barrier >/dev/null
frelna=$build/app/frelna
export E2E_BARRIER=$build/tests/e2e/x11-barrier

source "$root/scripts/lib/x_session.sh"
e2e_start_desktop

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$frelna_pid/status"; }
stop_frelna() {
  kill "$frelna_pid" 2>/dev/null || true
  wait "$frelna_pid" 2>/dev/null || true
}

# tap N: N presses and releases of A, 500 to an xdotool call.
tap() {
  local left=$1 chunk
  while ((left > 0)); do
    chunk=$((left < 500 ? left : 500))
    # shellcheck disable=SC2046
    xdotool key --delay 0 $(printf 'a %.0s' $(seq "$chunk"))
    left=$((left - chunk))
  done
}

# The memory once the program has handled all it was sent.
settled_rss_kb() {
  e2e_settle
  rss_kb
}

growth=() idle_growth=() tap_ms=()
for _ in $(seq "$runs"); do
  e2e_launch "$frelna"
  activate "$frelna_window"
  tap 500
  before=$(settled_rss_kb)
  start=$(now_ms)
  tap "$taps"
  elapsed=$(($(now_ms) - start))
  after=$(settled_rss_kb)
  growth+=($((after - before)))
  tap_ms+=("$elapsed")
  stop_frelna

  e2e_launch "$frelna"
  activate "$frelna_window"
  tap 500
  before=$(settled_rss_kb)
  sleep "$((elapsed / 1000 + 1))"
  after=$(settled_rss_kb)
  idle_growth+=($((after - before)))
  stop_frelna
done

printf '%-44s %10s\n' "measure (median of $runs)" "value"
printf '%-44s %7s kB\n' "RSS growth over $taps key taps" "$(printf '%s\n' "${growth[@]}" | median)"
printf '%-44s %7s kB\n' "  the $runs runs" "$(IFS=,; echo "${growth[*]}")"
printf '%-44s %7s kB\n' "RSS growth with no keys for as long" \
  "$(printf '%s\n' "${idle_growth[@]}" | median)"
printf '%-44s %7s kB\n' "  the $runs runs" "$(IFS=,; echo "${idle_growth[*]}")"
printf '%-44s %7s ms\n' "time to send the taps" "$(printf '%s\n' "${tap_ms[@]}" | median)"
