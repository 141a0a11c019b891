#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two runs of frelna-frames that create the same --out directory at the same
# moment both succeed: the one that finds the name taken between its look and
# its mkdir uses the directory the other made. Each trial lets the two runs
# go together through a FIFO that both wait on, so that their starts fall
# within a millisecond or so of each other.
#   usage: frames_race_test.sh FRELNA_FRAMES [TRIALS]
source "$(dirname "$0")/frames_test_lib.sh"
trials=${2:-200}

cd "$work"
mkfifo gate
exec 3<>gate # open both ways, so that neither side's open of it waits
failed=0
for ((trial = 0; trial < trials; trial++)); do
  rm -rf race
  pids=()
  for side in a b; do
    { exec 3>&-; read -r _ <gate || true; exec "$tool" --count 1 --out race; } \
      >/dev/null 2>"err-$side" &
    pids+=($!)
  done
  tool_pids=("${pids[@]}")
  printf 'go\ngo\n' >&3 # a line each: the two read theirs at once
  for side in a b; do
    status=0
    wait "${pids[0]}" || status=$?
    pids=("${pids[@]:1}")
    if ((status != 0)); then
      failed=$((failed + 1))
      echo "trial $trial: a run exited with $status: $(cat "err-$side")" >&2
    fi
  done
  is_png race/frame-000.png 640 480 || fail "trial $trial: race/frame-000.png is not a frame"
done
((failed == 0)) || fail "$failed of $((2 * trials)) runs failed over $trials trials"
echo "frames_race_test: $trials trials, every run succeeded"
