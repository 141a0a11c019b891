#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server goes away under the running program: it says which display it
# lost, in one line on stderr, and exits 1.
#   lost_display_test.sh FRELNA
source "$(dirname "$0")/lib.sh"
e2e_start_desktop
e2e_launch "$1"

kill "$xvfb_pid"
e2e_wait_exit "$frelna_pid" 20
[[ "$exit_status" == 1 ]] || fail "exit status $exit_status after the X server went away"
expected="frelna: lost the connection to the display $DISPLAY"
[[ "$(cat "$e2e_work/frelna.err")" == "$expected" ]] ||
  fail "stderr is not '$expected': $(cat "$e2e_work/frelna.err")"
[[ ! -s "$e2e_work/frelna.out" ]] || fail "wrote to stdout: $(cat "$e2e_work/frelna.out")"
