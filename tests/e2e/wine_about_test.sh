#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build's About box under Wine: Help opens it over the window,
# owned by it, with its caption and texts and the picture frozen; Esc and its
# close box leave it open; Space on OK closes it and the animation runs on; a
# click on OK does the same; Exit ends the program with status 0.
#   wine_about_test.sh FRELNA.EXE FRELNA_FRAMES
source "$(dirname "$0")/wine_lib.sh"
e2e_start_desktop
wine_launch "$1"
wine_find_client_area
# The box covers the client area's top-left: look at its right part only,
# where the right ear swings.
region=(320 0 $((client_w - 320)) "$client_h")
wine_assert_running "after start"

open_box() {
  activate "$frelna_window"
  menu_keys F10 Right Down Return
  poll 10 wine_find_box || fail "Help did not open the About box"
}
open_box
xprop -id "$box_window" _NET_WM_NAME | grep -q '= "О программе"$' ||
  fail "the box's X caption is not О программе: $(xprop -id "$box_window" _NET_WM_NAME)"
wine_texts
for expected in $'window\t#32770\tО программе' $'child\t1\tButton\tOK' \
  $'child\t111\tStatic\tКурсовая работа по компьютерной графике' \
  $'child\t113\tStatic\tФларисова Е.М. ВК-618' \
  $'child\t101\tStatic\tПауза - при нажатии любой клавиши.' \
  $'child\t102\tStatic\tИзменение скорости - при нажатии -> и <-'; do
  grep -qF "$expected"$'\t' <<<"$texts" || fail "the box lacks '$expected': $texts"
done
wine_assert_frozen "with the box open"

# Nothing but OK ends the box: Esc, then its close box.
try_to_close_box
e2e_settle "$box_window"
wine_find_box || fail "Esc or the close box closed the box"
wine_assert_frozen "after Esc and the close box"

# Space on OK, which has the focus, closes it.
activate "$box_window"
xdotool key space
poll 10 wine_box_gone || fail "Space did not close the box"
wine_assert_running "after Space closed the box"

# A click on OK closes it the same way: OK's place on the screen, read from
# inside, is the place on the X screen (Wine's screen is the X screen).
open_box
wine_assert_frozen "with the box open again"
wine_texts
read -r l t r b < <(awk -F'\t' '$1 == "child" && $2 == 1 {print $5}' <<<"$texts")
[[ -n "$b" ]] || fail "no OK button in: $texts"
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
poll 10 wine_box_gone || fail "a click on OK did not close the box"
wine_assert_running "after OK was clicked"

# Exit: F10 opens the first menu, Down and Return choose Выход.
activate "$frelna_window"
menu_keys F10 Down Return
e2e_wait_exit "$frelna_pid" 10
[[ "$exit_status" == 0 ]] || fail "Exit: exit status $exit_status"
