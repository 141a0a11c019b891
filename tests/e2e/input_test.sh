#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Keys and the mouse: a key release and a click each pause and resume, a
# release over the menu bar or the title bar does nothing; a key held down,
# the X server repeating it, counts once; Right releases slow the swing down,
# Left releases speed it up again.
#   input_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
e2e_start_program "$1" "$2"
assert_running "after start"
activate "$frelna_window"

for key in space a Return Shift_L Up; do
  xdotool key "$key"
  e2e_settle
  assert_frozen "after releasing $key"
  xdotool key "$key"
  e2e_settle
  assert_running "after releasing $key again"
done

click_client() {
  xdotool mousemove $((client_x + 100)) $((client_y + 100)) click 1
  e2e_settle
}
click_client
assert_frozen "after a click"
click_client
assert_running "after a second click"
# A double click is two clicks: the picture runs on.
xdotool mousemove $((client_x + 100)) $((client_y + 100)) click --repeat 2 --delay 100 1
e2e_settle
assert_running "after a double click"
# The right button is no control.
xdotool click 3
e2e_settle
assert_running "after a right click"

# A release over the menu bar or the title bar is no click on the client
# area, whether the press was there too or in the client area (which then
# gets the release, wherever it is): the picture runs on.
read -r _ _ frame_top _ < <(xprop -id "$frelna_window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
menu_bar_y=$((client_y - menu_height / 2))
title_bar_y=$((client_y - menu_height - frame_top / 2))
for where in menu_bar_y title_bar_y; do
  xdotool mousemove $((client_x + 500)) "${!where}" click 1
  e2e_settle
  assert_running "after a click on the ${where%_y}"
  xdotool mousemove $((client_x + 100)) $((client_y + 100)) mousedown 1 \
    mousemove $((client_x + 500)) "${!where}" mouseup 1
  e2e_settle
  assert_running "after a press on the client area released over the ${where%_y}"
done

# A key held down, the X server repeating it, is one release: Right once
# slower, space one pause. The server's repeat, on and fast, shows first on a
# window of its own (xev counts each repeat as a press and a release). While
# the key is held the picture runs: were each repeat a release, each would
# restart the timer, quicker than it ticks.
xset r on
xset r rate 200 30
stdbuf -oL xev -geometry 100x100+700+550 -event keyboard >"$e2e_work/xev.log" 2>&1 &
e2e_pids+=($!)
e2e_find_probe() {
  probe=$(awk '/^Outer window is/ {print $4; exit}' "$e2e_work/xev.log" | tr -d ,)
  [[ -n "$probe" ]]
}
poll 10 e2e_find_probe || fail "xev showed no window"
activate "$probe"
xdotool keydown Right
e2e_repeated() { (($(grep -c KeyPress "$e2e_work/xev.log") >= 10)); }
poll 10 e2e_repeated || fail "the X server does not repeat a held key"
xdotool keyup Right
activate "$frelna_window"
# hold KEY: down for a second or more, some 25 repeats; the picture must run
# once the repeats have begun (after 200 ms).
hold() {
  local start
  start=$(now_ms)
  xdotool keydown "$1"
  poll 5 e2e_since "$start" 400
  assert_running "while $1 is held"
  poll 5 e2e_since "$start" 1000
  xdotool keyup "$1"
  e2e_settle
}
e2e_since() { (($(now_ms) - $1 >= $2)); }
hold space
assert_frozen "after holding space"
xdotool key space
e2e_settle
assert_running "after space again"
# One Right: 100 ms a frame, so at most one change per started 100 ms, and
# more than one per 250 ms (what 4 Right would give; held as a repeat per
# release, the key would have gone to 1000 ms).
hold Right
count_changes 2
((changes <= elapsed_ms / 100 + 1)) ||
  fail "after holding Right: $changes changes in $elapsed_ms ms, the speed did not change"
((changes > elapsed_ms / 250)) ||
  fail "after holding Right: only $changes changes in $elapsed_ms ms, more than one step slower"
xdotool key Left
e2e_settle

# 19 Right releases: 1000 ms a frame. The timer never ticks early, so at most
# one change per started second can show.
for _ in $(seq 19); do xdotool key Right; done
e2e_settle
count_changes 3
((changes <= elapsed_ms / 1000 + 1)) ||
  fail "after 19 Right: $changes changes in $elapsed_ms ms, slower than 1 per second expected"

# Minimised, the window still ticks. Restored, it shows the light grey of its
# class background (the program leaves painting to the default processing)
# until the next tick draws the frame: the frame as far on as the ticks went
# meanwhile. The timer keeps its beat: seen from two successive frames (which
# also tell where in the cycle it is), the restore comes 300 ms after a tick,
# the grey has 700 ms to show.
e2e_next_change() {
  local from
  from=$(client_hash)
  while [[ "$(client_hash)" == "$from" ]]; do
    (($(now_ms) < $1)) || return 1
  done
}
e2e_next_change $(($(now_ms) + 3000)) || fail "no tick at 1000 ms a frame"
e2e_shows_a_frame || fail "before minimising: none of the 20 frames"
before=$shown_frame
e2e_next_change $(($(now_ms) + 3000)) || fail "no tick at 1000 ms a frame"
tick_ms=$(now_ms)
hash=$(client_hash)
step=-1
for i in "${!frame_hashes[@]}"; do
  [[ "${frame_hashes[i]}" == "$hash" && "${frame_hashes[(i + 19) % 20]}" == "${frame_hashes[before]}" ]] &&
    step=$i
done
((step >= 0)) || fail "before minimising: two frames that do not follow each other"
e2e_ask_wm "$frelna_window" minimize
poll 5 e2e_in_state "$frelna_window" HIDDEN || fail "the window was not minimised"
poll 5 e2e_since "$tick_ms" 3300
activate "$frelna_window"
grey=$(convert -size "${region[2]}x${region[3]}" xc:'rgb(192,192,192)' -depth 8 rgb:- | md5sum | cut -d' ' -f1)
e2e_grey() { [[ "$(client_hash)" == "$grey" ]]; }
until e2e_grey; do
  e2e_since "$tick_ms" 3950 && fail "restored: no light grey before the next tick"
done
e2e_next_change $((tick_ms + 5000)) || fail "restored: the grey stays past the next tick"
ticks=$((($(now_ms) - tick_ms + 500) / 1000))
expected=$(((step + ticks) % 20))
[[ "$(client_hash)" == "${frame_hashes[expected]}" ]] ||
  fail "restored: after the grey, not frame $expected, $ticks ticks on from frame $step (shows $(current_frame))"

for _ in $(seq 19); do xdotool key Left; done
e2e_settle
count_changes 3
((changes > elapsed_ms / 1000 + 1)) ||
  fail "after 19 Left: only $changes changes in $elapsed_ms ms"
