#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On Wayland with a keyboard and a pointer (weston nested in a private Xvfb,
# which xdotool drives; the program itself has no X display): the client area
# animates; Help opens the About box as a child of the main window, Enter
# closes it and the animation runs on; Exit on the menu and the title bar's
# close button each end the program with status 0.
#   wayland_input_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
wl_require_weston
wl_start_x_server
wl_start_weston x11
wl_launch "$1"
poll 20 wl_find_client_area || fail "no client area 640 wide on screen (last seen: ${client_w:-none}x${client_h:-})"
e2e_load_frames "$2"
assert_running "on Wayland"

# Help through the keyboard: F10 opens the first menu (once released), Right
# the second, Down and Return choose its item.
mark=$(wl_log_lines)
xdotool key F10
poll 10 wl_popups_since "$mark" 1 || fail "F10 opened no menu"
xdotool keydown Right
poll 10 wl_popups_since "$mark" 2 || fail "Right did not open the Help menu"
xdotool keyup Right
xdotool key Down Return
main_toplevel=$wl_toplevel
poll 10 wl_find_toplevel 'О программе' || fail "Help did not open the About box"
box_toplevel=$wl_toplevel
grep -qF -- "-> xdg_toplevel@$box_toplevel.set_parent(xdg_toplevel@$main_toplevel)" "$e2e_work/protocol.log" ||
  fail "the box is not a child of the main window"
poll 10 wl_mask_box "$e2e_work/frames" || fail "the box does not show over the client area"
wl_assert_frozen "with the box open"
xdotool key Return
poll 10 grep -qF -- "-> xdg_toplevel@$box_toplevel.destroy()" "$e2e_work/protocol.log" ||
  fail "Enter did not close the box"
wl_unmask
assert_running "after Enter closed the box"

# Exit on the first menu.
mark=$(wl_log_lines)
xdotool key F10
poll 10 wl_popups_since "$mark" 1 || fail "F10 opened no menu"
xdotool key Down Return
e2e_wait_exit "$frelna_pid" 10
[[ "$exit_status" == 0 ]] || fail "Exit: exit status $exit_status"
poll 10 wl_no_client_area || fail "the window stays on screen after the program ended"

# weston's pointer is put off the X pointer, as a drag out of its window and
# back puts it (weston follows only as far as its output's edge): the move
# to the close button below must not depend on what weston saw before.
xdotool mousemove "${wl_pointer_corner[@]}" mousedown 1 mousemove 2 799 mousemove "${wl_pointer_corner[@]}" \
  mouseup 1 mousemove "${wl_pointer_outside[@]}"

# The close button GTK draws at the right of its title bar, which is as high
# as the window's fixed height less the 480 pixels of menu bar and client
# area: half that height in from the top right corner of the window's
# geometry (where the window is in its surface, inside the shadow).
wl_launch "$1"
poll 20 wl_find_client_area || fail "no client area 640 wide after a restart (last seen: ${client_w:-none}x${client_h:-})"
read -r left top width height < <(wl_xdg_surface_request set_window_geometry | tr -d ,)
title=$((height - 480))
wl_pointer_to $((left + width - title / 2)) $((top + title / 2)) ||
  fail "the pointer does not reach the close button: $pointer_problem"
xdotool click 1
e2e_wait_exit "$frelna_pid" 10
[[ "$exit_status" == 0 ]] || fail "close button: exit status $exit_status"
