#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build's controls under Wine: a key release and a click each
# pause and resume; Right releases slow the swing down, Left releases speed
# it up again.
#   wine_input_test.sh FRELNA.EXE FRELNA_FRAMES
source "$(dirname "$0")/wine_lib.sh"
e2e_start_desktop
wine_launch "$1"
wine_find_client_area
wine_assert_running "after start"
activate "$frelna_window"

for key in space a Return Shift_L; do
  xdotool key "$key"
  e2e_settle
  wine_assert_frozen "after releasing $key"
  xdotool key "$key"
  e2e_settle
  wine_assert_running "after releasing $key again"
done

click_client() {
  xdotool mousemove $((client_x + 100)) $((client_y + 100)) click 1
  e2e_settle
}
click_client
wine_assert_frozen "after a click"
click_client
wine_assert_running "after a second click"
# The right button is no control.
xdotool click 3
e2e_settle
wine_assert_running "after a right click"

# 19 Right releases: 1000 ms a frame. The timer never ticks early, so at most
# one change per started second can show.
for _ in $(seq 19); do xdotool key Right; done
e2e_settle
count_changes 3
echo "after 19 Right: $changes changes in $elapsed_ms ms"
((changes <= elapsed_ms / 1000 + 1)) ||
  fail "after 19 Right: $changes changes in $elapsed_ms ms, slower than 1 per second expected"
for _ in $(seq 19); do xdotool key Left; done
e2e_settle
count_changes 3
echo "after 19 Left: $changes changes in $elapsed_ms ms"
((changes > elapsed_ms / 1000 + 1)) ||
  fail "after 19 Left: only $changes changes in $elapsed_ms ms"
