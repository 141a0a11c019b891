#!/usr/bin/env bash
# Measures the program under its own Xvfb and openbox (figures, not tests):
#   - CPU time it uses over 10 s at the start speed (a 50 ms tick), as % of one core
#   - launch to first frame on screen, median of 5 launches
#   - resident memory after a minute
# usage: scripts/measure.sh [--quick]   (--quick: memory after 10 s instead)
# Builds frelna in build/ first when needed (FRELNA_BUILD_DIR to use another).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FRELNA_BUILD_DIR:-$root/build}
rss_after_s=60
[[ "${1:-}" == "--quick" ]] && rss_after_s=10

if [[ ! -x "$build/app/frelna" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target frelna first-frame-probe >/dev/null
frelna=$build/app/frelna
probe=$build/tools/first-frame-probe/first-frame-probe

source "$root/tests/e2e/lib.sh"
e2e_start_desktop

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

stop_frelna() {
  kill "$frelna_pid" 2>/dev/null || true
  wait "$frelna_pid" 2>/dev/null || true
}

# Where the head's centre shows: grey (127) there means a frame is on screen.
e2e_launch "$frelna"
e2e_find_client_area
probe_x=$((client_x + 320)) probe_y=$((client_y + 240))
stop_frelna

probe_is_frame() {
  import -window root -crop "1x1+$probe_x+$probe_y" +repage txt:- 2>/dev/null | grep -q '#7F7F7F'
}
probe_gone() { ! probe_is_frame; }

# first-frame-probe starts the program itself and polls that pixel every
# millisecond, so the figure carries no screenshot's delay.
launch_ms=()
for _ in 1 2 3 4 5; do
  poll 10 probe_gone || fail "the last copy's picture stays on screen"
  { read -r elapsed; read -r frelna_pid; } < <("$probe" "$probe_x" "$probe_y" 7F7F7F 10000 "$frelna")
  [[ "$elapsed" != timeout ]] || fail "no frame on screen within 10 s"
  launch_ms+=("$elapsed")
  stop_frelna
done

e2e_launch "$frelna"
clock_ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$frelna_pid/stat"; }
before=$(cpu_ticks)
sleep 10
after=$(cpu_ticks)
cpu_percent=$(awk -v t=$((after - before)) -v hz="$clock_ticks" 'BEGIN {printf "%.2f", t / hz / 10 * 100}')
sleep $((rss_after_s > 10 ? rss_after_s - 10 : 0))
rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$frelna_pid/status")
stop_frelna

printf '%-40s %12s %10s\n' "measure" "value" "goal"
printf '%-40s %11s%% %10s\n' "CPU over 10 s at 50 ms a frame" "$cpu_percent" "<= 1%"
printf '%-40s %9s ms %10s\n' "launch to first frame (median of 5)" \
  "$(printf '%s\n' "${launch_ms[@]}" | median)" "150 ms"
printf '%-40s %9s ms\n' "  the 5 launches" "$(IFS=,; echo "${launch_ms[*]}")"
printf '%-40s %9s kB\n' "RSS after ${rss_after_s} s" "$rss_kb"
