#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A second copy ends at once with status 0 and opens no window; the first
# runs on. Once the first has ended, a new copy starts normally.
#   single_instance_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
e2e_start_program "$1" "$2"
first_pid=$frelna_pid

"$1" >"$e2e_work/second.out" 2>"$e2e_work/second.err" &
second=$!
e2e_wait_exit "$second" 10
[[ "$exit_status" == 0 ]] || fail "second copy exited with $exit_status"
[[ ! -s "$e2e_work/second.err" ]] || fail "second copy wrote: $(cat "$e2e_work/second.err")"
windows=$(managed_windows_named 'Фрельна' | wc -l)
[[ "$windows" == 1 ]] || fail "$windows windows captioned Фрельна"
assert_running "first copy after the second"

activate "$frelna_window"
xdotool key alt+F4
e2e_wait_exit "$first_pid" 10
[[ "$exit_status" == 0 ]] || fail "first copy exited with $exit_status"
e2e_launch "$1"
[[ -n "$frelna_window" ]] || fail "a new copy after the first ended opened no window"
