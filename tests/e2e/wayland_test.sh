#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On Wayland (a private headless weston, no X display): the window's title,
# application id and fixed size as the program asks for them, frames presented
# tick after tick, the client area showing the animation's frames, and a
# second copy that ends at once with status 0 and opens no window.
# Headless weston has no input devices and no way to ask a window to close:
# wayland_input_test.sh drives the program through a nested weston instead.
#   FRELNA_APP_ID=ID wayland_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
wl_require_weston
app_id=${FRELNA_APP_ID:?the application id the build gives the program}
wl_start_weston headless
wl_launch "$1"

# Fixed in size: the smallest and largest size it accepts are the size of its
# window geometry (its content, GTK's title bar included), 640 wide.
poll 20 wl_find_client_area || fail "no client area 640 wide on screen (last seen: ${client_w:-none}x${client_h:-})"
min=$(wl_toplevel_request set_min_size)
max=$(wl_toplevel_request set_max_size)
geometry=$(wl_xdg_surface_request set_window_geometry | awk -F', ' '{print $3 ", " $4}')
[[ -n "$min" && "$min" == "$max" ]] || fail "minimum size '$min' and maximum size '$max' differ"
[[ "$min" == "$geometry" ]] || fail "fixed size $min is not the window's size $geometry"
[[ "$min" == "640, "* ]] || fail "fixed size $min is not 640 wide"
((client_h > 420 && client_h < 470)) ||
  fail "client area ${client_w}x$client_h below a menu bar of $((480 - client_h)) px"

# Frames keep coming: new buffers attached, damaged and committed, tick after tick.
mark=$(wl_log_lines)
poll 30 wl_frames_since "$mark" 20 || fail "only $presented_frames frames presented after line $mark"

# What is on screen is the animation, running.
e2e_load_frames "$2"
assert_running "on Wayland"

# A second copy: status 0, nothing written, no window of its own.
env -u DISPLAY GDK_BACKEND=wayland WAYLAND_DISPLAY="$wl_socket" WAYLAND_DEBUG=client "$1" \
  >"$e2e_work/second.out" 2>"$e2e_work/second.log" &
second=$!
e2e_wait_exit "$second" 10
[[ "$exit_status" == 0 ]] || fail "second copy exited with $exit_status"
[[ ! -s "$e2e_work/second.out" ]] || fail "second copy wrote: $(cat "$e2e_work/second.out")"
! grep -q 'get_toplevel' "$e2e_work/second.log" || fail "second copy opened a window"
e2e_gone "$frelna_pid" && fail "the first copy ended when the second ran"
assert_running "first copy after the second"

# The application id desktops match the window to its launcher with.
[[ "$(wl_toplevel_request set_app_id)" == "\"$app_id\"" ]] ||
  fail "application id is $(wl_toplevel_request set_app_id), not \"$app_id\""
