#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# frelna-frames stopped by Ctrl-C, SIGTERM or SIGHUP in the middle of a long
# run: it ends by that signal (a shell sees 128 + its number), leaves no
# temporary file, and the frames it keeps are whole, numbered from the
# first without a gap. A signal ignored when it starts stays ignored. Frame
# names have as many digits as the last index needs, at least three.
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

has_frame_and_temp() { [[ -e $1/frame-0000.png && -n $(hidden_files "$1") ]]; }
has_a_frame() { compgen -G "$1/frame-*.png" >/dev/null; }

kept_max=0
for signal in INT TERM HUP; do
  dir=$work/$signal
  mkdir "$dir"
  start_tool --count 10000 --out "$dir"
  poll 120 has_frame_and_temp "$dir" || fail "$signal: no frame and temporary file seen"
  stop_tool "$signal"
  expected=$((128 + $(kill -l "$signal")))
  ((status == expected)) || fail "$signal: exit status $status, expected $expected"
  [[ -z $(hidden_files "$dir") ]] || fail "$signal: left $(hidden_files "$dir" | tr '\n' ' ')"
  kept=$(find "$dir" -name 'frame-*.png' | wc -l)
  ((kept >= 1 && kept < 10000)) || fail "$signal: kept $kept frames"
  for ((i = 0; i < kept; i++)); do
    [[ -e $(printf '%s/frame-%04d.png' "$dir" "$i") ]] || fail "$signal: frame $i missing of $kept"
  done
  ((kept > kept_max)) && kept_max=$kept
done

# Every kept frame is the same file as an uninterrupted run writes.
run --count "$kept_max" --out "$work/whole"
((status == 0)) || fail "reference run: status $status ($err)"
width=$((kept_max > 1000 ? 4 : 3))
for signal in INT TERM HUP; do
  while read -r frame; do
    i=$((10#${frame:6:4}))
    cmp -s "$work/$signal/$frame" "$(printf '%s/whole/frame-%0*d.png' "$work" "$width" "$i")" ||
      fail "$signal: $frame is not whole"
  done < <(find "$work/$signal" -name 'frame-*.png' -printf '%f\n')
done

# Under nohup: SIGHUP ignored from the start is not taken.
mkdir "$work/nohup"
env --ignore-signal=HUP "$tool" --count 100 --out "$work/nohup" 2>"$work/stderr" &
pid=$!
tool_pids+=("$pid")
poll 60 has_a_frame "$work/nohup" || fail "nohup: no frame seen"
stop_tool HUP
((status == 0)) || fail "nohup: exit status $status, expected 0"
[[ -e $work/nohup/frame-099.png ]] || fail "nohup: the run did not finish"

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

echo "frames_signal_test: all passed (kept up to $kept_max frames)"
