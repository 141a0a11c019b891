#!/usr/bin/env bash
# frelna-frames stopped in the middle of a run. Frame names have as many
# digits as the last index needs, at least three.
#   usage: frames_signal_test.sh FRELNA_FRAMES
source "$(dirname "$0")/frames_test_lib.sh"

# start_tool ARGS...: the tool in the background, with the three signals at
# their default action whatever this shell was given; sets pid.
start_tool() {
  env --default-signal=INT,TERM,HUP "$tool" "$@" 2>"$work/stderr" &
  pid=$!
  tool_pids+=("$pid")
}

# stop_tool SIGNAL: sends it and waits; sets status.
stop_tool() {
  kill -s "$1" "$pid"
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
}

has_a_frame() { compgen -G "$1/frame-*.png" >/dev/null; }

# Digits of the names: three up to 1000 frames, four beyond (the runs are
# stopped once the first frame is there).
for case in "1000 frame-000.png frame-0000.png" "1001 frame-0000.png frame-000.png"; do
  read -r count present absent <<<"$case"
  dir=$work/width-$count
  mkdir "$dir"
  start_tool --count "$count" --out "$dir"
  poll 60 has_a_frame "$dir" || fail "--count $count: no frame seen"
  stop_tool TERM
  [[ -e $dir/$present && ! -e $dir/$absent ]] ||
    fail "--count $count: expected $present, got $(ls "$dir" | head -n 3 | tr '\n' ' ')"
done

echo "frames_signal_test: all passed"
