#!/usr/bin/env bash
# Keys and the mouse: a key release and a click each pause and resume, a
# release over the menu bar or the title bar does nothing; a key held down,
# the X server repeating it, counts once; Right releases slow the swing down,
# Left releases speed it up again.
#   input_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
e2e_start_desktop
e2e_launch "$1"
e2e_find_client_area
e2e_load_frames "$2"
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
for _ in $(seq 19); do xdotool key Left; done
e2e_settle
count_changes 3
((changes > elapsed_ms / 1000 + 1)) ||
  fail "after 19 Left: only $changes changes in $elapsed_ms ms"
