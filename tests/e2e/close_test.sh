#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The close button and Alt+F4 each end the program with status 0.
#   close_test.sh FRELNA
source "$(dirname "$0")/lib.sh"
e2e_start_desktop

# The close button: the right-most title-bar button of openbox's frame.
e2e_launch "$1"
read -r left right top _ < <(xprop -id "$frelna_window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r x y < <(window_origin "$frelna_window")
xdotool mousemove $((x + 640 + right - 10)) $((y - top / 2)) click 1
e2e_wait_exit "$frelna_pid" 10
[[ "$exit_status" == 0 ]] || fail "close button: exit status $exit_status"

e2e_launch "$1"
activate "$frelna_window"
xdotool key alt+F4
e2e_wait_exit "$frelna_pid" 10
[[ "$exit_status" == 0 ]] || fail "Alt+F4: exit status $exit_status"
