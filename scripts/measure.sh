#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the program under its own Xvfb and openbox (figures, not tests).
#
#   startup: CPU time it uses over 10 s at the start speed (a 50 ms tick), as %
#            of one core; launch to first frame on screen, median of 5
#            launches; resident memory after a minute
#   compare: its CPU use beside that of a bare GTK 3 window showing the same
#            change (bench/bare-gtk-window), running and paused, with the X
#            server's beside each, in rounds that alternate the two programs
#            in the same X session; medians over the rounds
#
#   profile: where frelna's own time goes, running and paused: perf's samples
#            over 20 s of each, the top functions (needs perf)
#
# usage: scripts/measure.sh [--quick] [startup|compare|profile]...
#   (startup and compare unless modes are named)
#   --quick: memory after 10 s instead of 60; 3 rounds of 3 s instead of 5 of
#            10 (about a minute for compare); profiles of 5 s
# CPU is counted over all of a process's threads: with perf's task-clock
# (nanoseconds) when perf can watch the processes, else from the utime and
# stime of /proc/PID/stat (10 ms steps, coarse for the paused figures); the
# table says which. The /proc figures are printed in both cases.
# Builds what it runs in build/ first when needed (FRELNA_BUILD_DIR to use
# another, configured with the tests, which hold the input barrier it uses).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FRELNA_BUILD_DIR:-$root/build}

quick=false modes=()
for arg in "$@"; do
  case $arg in
    --quick) quick=true ;;
    startup | compare | profile) modes+=("$arg") ;;
    *)
      echo "usage: scripts/measure.sh [--quick] [startup|compare|profile]..." >&2
      exit 2
      ;;
  esac
done
((${#modes[@]})) || modes=(startup compare)

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRELNA_BUILD_TESTS=ON \
    >/dev/null
fi
if grep -q '^FRELNA_BUILD_TESTS:BOOL=OFF' "$build/CMakeCache.txt"; then
  echo "measure.sh: $build is configured without the tests (-DFRELNA_BUILD_TESTS=ON)" >&2
  exit 2
fi
cmake --build "$build" --target frelna first-frame-probe bare-gtk-window x11-barrier >/dev/null
frelna=$build/app/frelna
probe=$build/bench/first-frame-probe/first-frame-probe
bare=$build/bench/bare-gtk-window/bare-gtk-window
export E2E_BARRIER=$build/tests/e2e/x11-barrier

source "$root/scripts/lib/x_session.sh"
e2e_start_desktop

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
clock_ticks=$(getconf CLK_TCK)
stat_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

stop_frelna() {
  kill "$frelna_pid" 2>/dev/null || true
  wait "$frelna_pid" 2>/dev/null || true
}

measure_startup() {
  local rss_after_s=60
  $quick && rss_after_s=10
  # Where the head's centre shows: grey (127) there means a frame is on screen.
  e2e_launch "$frelna"
  e2e_find_client_area
  probe_x=$((client_x + 320)) probe_y=$((client_y + 240))
  stop_frelna

  # first-frame-probe starts the program itself and polls that pixel every
  # millisecond, so the figure carries no screenshot's delay.
  local launch_ms=() elapsed
  for _ in 1 2 3 4 5; do
    poll 10 probe_gone || fail "the last copy's picture stays on screen"
    { read -r elapsed; read -r frelna_pid; } < <("$probe" "$probe_x" "$probe_y" 7F7F7F 10000 "$frelna")
    [[ "$elapsed" != timeout ]] || fail "no frame on screen within 10 s"
    launch_ms+=("$elapsed")
    stop_frelna
  done

  e2e_launch "$frelna"
  local before after cpu_percent rss_kb
  before=$(stat_ticks "$frelna_pid")
  sleep 10
  after=$(stat_ticks "$frelna_pid")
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
}

probe_is_frame() {
  import -window root -crop "1x1+$probe_x+$probe_y" +repage txt:- 2>/dev/null | grep -q '#7F7F7F'
}
probe_gone() { ! probe_is_frame; }

# perf counts each process's threads in nanoseconds; it needs to be allowed
# to watch them (perf_event_paranoid), which a trial run tells. A process
# that never ran while it watched is "<not counted>": none.
perf_works() {
  command -v perf >/dev/null || return 1
  local out
  out=$(perf stat -x, -e task-clock -p "$xvfb_pid" -- sleep 0.1 2>&1) || return 1
  [[ "$out" =~ (^|$'\n')([0-9.]+|"<not counted>"),msec,task-clock ]]
}

# cpu_over SECONDS PID...: the CPU time each PID uses over the next SECONDS,
# in ms, by perf (cpu_ms) and by /proc/PID/stat (stat_ms), in the order given.
cpu_over() {
  local seconds=$1 pid i before=() after=() perfs=() start end
  shift
  for pid; do before+=("$(stat_ticks "$pid")"); done
  start=$(now_ms)
  if $use_perf; then
    i=0
    for pid; do
      perf stat -x, -e task-clock -p "$pid" -o "$e2e_work/perf.$i" -- sleep "$seconds" &
      perfs+=($!)
      i=$((i + 1))
    done
    wait "${perfs[@]}"
  else
    sleep "$seconds"
  fi
  end=$(now_ms)
  for pid; do after+=("$(stat_ticks "$pid")"); done
  cpu_ms=() stat_ms=()
  for i in "${!before[@]}"; do
    # The /proc figure is scaled to SECONDS: its interval also holds perf's start.
    stat_ms+=("$(awk -v t=$((after[i] - before[i])) -v hz="$clock_ticks" -v s="$seconds" \
      -v ms=$((end - start)) 'BEGIN {printf "%.1f", t * 1000 / hz * s * 1000 / ms}')")
    if $use_perf; then
      local counted
      counted=$(awk -F, '$3 == "task-clock" {print ($1 == "<not counted>") ? 0 : $1}' \
        "$e2e_work/perf.$i")
      [[ "$counted" =~ ^[0-9.]+$ ]] || fail "perf counted nothing: $(cat "$e2e_work/perf.$i")"
      cpu_ms+=("$counted")
    else
      cpu_ms+=("${stat_ms[i]}")
    fi
  done
}

# The client area changes within 5 s.
wait_running() {
  previous=$(client_hash)
  poll 5 client_changed || fail "$1: the picture does not change"
}
client_changed() { [[ "$(client_hash)" != "$previous" ]]; }

# The client area stays the same over 8 screenshots in a row, which span many
# 50 ms ticks.
wait_frozen() {
  previous=$(client_hash) same=0
  poll 10 e2e_stable_for 8 || fail "$1: the picture keeps changing after the pause"
}

# One round of one program: launched, measured running, paused by a key
# release (once the program has surely handled it and the picture stands
# still), measured paused, ended. Appends to the arrays named after $1.
measure_round() {
  local name=$1 program=$2
  e2e_launch "$program"
  activate "$frelna_window"
  e2e_find_client_area
  region=(0 0 "$client_w" "$client_h")
  wait_running "$name"
  sleep "$warmup_s"
  cpu_over "$interval_s" "$frelna_pid" "$xvfb_pid"
  eval "${name}_running+=(${cpu_ms[0]}) ${name}_x_running+=(${cpu_ms[1]})"
  eval "${name}_stat_running+=(${stat_ms[0]})"

  xdotool key space
  e2e_settle "$frelna_window"
  wait_frozen "$name"
  sleep "$warmup_s"
  cpu_over "$interval_s" "$frelna_pid" "$xvfb_pid"
  eval "${name}_paused+=(${cpu_ms[0]}) ${name}_x_paused+=(${cpu_ms[1]})"
  eval "${name}_stat_paused+=(${stat_ms[0]})"
  stop_frelna
}

# percent_of NAME: the median of the array NAME, as % of one core over the interval.
percent_of() {
  local -n values=$1
  printf '%s\n' "${values[@]}" | median | awk -v s="$interval_s" '{printf "%.3f", $1 / (s * 10)}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

print_row() {
  local label=$1 state=$2 source=${3:-}
  local f b fx bx
  f=$(percent_of "frelna_${source}${state}") b=$(percent_of "bare_${source}${state}")
  fx=$(percent_of "frelna_x_${state}") bx=$(percent_of "bare_x_${state}")
  if [[ -z "$source" ]]; then
    printf '%-22s %8s%% %10s%% %7s %10s%% %10s%% %7s\n' "$label" "$f" "$b" "$(ratio "$f" "$b")" \
      "$fx" "$bx" "$(ratio "$fx" "$bx")"
  else
    printf '%-22s %8s%% %10s%% %7s\n' "$label" "$f" "$b" "$(ratio "$f" "$b")"
  fi
}

measure_compare() {
  local rounds=5 round
  interval_s=10 warmup_s=2
  $quick && rounds=3 interval_s=3 warmup_s=1
  use_perf=false
  perf_works && use_perf=true
  frelna_running=() frelna_paused=() frelna_x_running=() frelna_x_paused=()
  frelna_stat_running=() frelna_stat_paused=()
  bare_running=() bare_paused=() bare_x_running=() bare_x_paused=()
  bare_stat_running=() bare_stat_paused=()
  for ((round = 1; round <= rounds; ++round)); do
    # Either goes first in turn, so that a drift of the machine's load
    # weighs on both alike.
    if ((round % 2)); then
      measure_round frelna "$frelna"
      measure_round bare "$bare"
    else
      measure_round bare "$bare"
      measure_round frelna "$frelna"
    fi
  done

  local source="/proc/PID/stat"
  $use_perf && source="perf task-clock"
  printf '\nCPU as %% of one core, all threads; medians of %d alternating rounds of %d s (%s)\n' \
    "$rounds" "$interval_s" "$source"
  printf '%-22s %9s %11s %7s %11s %11s %7s\n' "" "frelna" "bare GTK" "ratio" \
    "X: frelna" "X: bare" "ratio"
  print_row "running, 50 ms tick" running
  print_row "paused" paused
  if $use_perf; then
    printf '\nThe same from /proc/PID/stat (steps of %d ms over %d s)\n' \
      $((1000 / clock_ticks)) "$interval_s"
    print_row "running, 50 ms tick" running stat_
    print_row "paused" paused stat_
  fi
  printf '\nper round, ms of CPU over %d s (frelna / bare):\n' "$interval_s"
  printf '  running %s / %s\n' "$(IFS=,; echo "${frelna_running[*]}")" "$(IFS=,; echo "${bare_running[*]}")"
  printf '  paused  %s / %s\n' "$(IFS=,; echo "${frelna_paused[*]}")" "$(IFS=,; echo "${bare_paused[*]}")"
}

# profile_top FILE: the functions that took the most samples themselves, and
# the most with what they called.
profile_top() {
  local view
  for view in --no-children --children; do
    perf report -i "$1" "$view" --stdio -g none --sort dso,symbol --percent-limit 1.5 2>/dev/null |
      awk -v view="${view#--}" '
        /^# Samples/ && view == "no-children" {print "  " substr($0, 3)}
        /^ +[0-9]/ && n++ < 15 {
          if (n == 1) print "  " view ":"
          sub(/( +-)+ *$/, ""); gsub(/ {3,}/, "  "); print "  " $0
        }'
  done
}

measure_profile() {
  command -v perf >/dev/null || fail "profile needs perf"
  local seconds=20
  $quick && seconds=5
  e2e_launch "$frelna"
  activate "$frelna_window"
  e2e_find_client_area
  region=(0 0 "$client_w" "$client_h")
  wait_running frelna
  sleep 1
  # No frame pointers in the optimised build: the call chains come from
  # copies of the stack.
  perf record -q -F 4000 --call-graph dwarf -p "$frelna_pid" -o "$e2e_work/running.data" \
    -- sleep "$seconds" 2>/dev/null
  xdotool key space
  e2e_settle "$frelna_window"
  wait_frozen frelna
  sleep 1
  perf record -q -F 4000 --call-graph dwarf -p "$frelna_pid" -o "$e2e_work/paused.data" \
    -- sleep "$seconds" 2>/dev/null
  stop_frelna
  printf '\nfrelna running, %d s, share of its samples:\n' "$seconds"
  profile_top "$e2e_work/running.data"
  printf '\nfrelna paused, %d s, share of its samples:\n' "$seconds"
  profile_top "$e2e_work/paused.data"
}

for mode in "${modes[@]}"; do
  "measure_$mode"
done
