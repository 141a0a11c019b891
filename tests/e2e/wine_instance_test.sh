#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build under Wine: a second copy ends at once with status 0 and
# opens no window while the first runs on; the close box ends the first with
# status 0, and a copy started after that opens its window.
#   wine_instance_test.sh FRELNA.EXE FRELNA_FRAMES
source "$(dirname "$0")/wine_lib.sh"
e2e_start_desktop
wine_launch "$1"
wine_find_client_area
first_pid=$frelna_pid

LC_ALL=C.UTF-8 wine "$1" >"$e2e_work/second.out" 2>"$e2e_work/second.err" &
second=$!
e2e_wait_exit "$second" 30
[[ "$exit_status" == 0 ]] || fail "second copy exited with $exit_status"
windows=$({ xdotool search --onlyvisible --class frelna.exe 2>/dev/null || true; } | wc -l)
[[ "$windows" == 1 ]] || fail "$windows visible windows of frelna.exe"
wine_assert_running "first copy after the second"

# The close box: the right-most title-bar button of openbox's frame.
read -r _ right top _ < <(xprop -id "$frelna_window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r x y < <(window_origin "$frelna_window")
read -r w _ < <(window_size "$frelna_window" | tr x ' ')
xdotool mousemove $((x + w + right - 10)) $((y - top / 2)) click 1
e2e_wait_exit "$first_pid" 10
[[ "$exit_status" == 0 ]] || fail "close box: exit status $exit_status"

wine_launch "$1"
[[ -n "$frelna_window" ]] || fail "a new copy after the first ended opened no window"
