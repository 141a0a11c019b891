#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Help and the About box: it opens over the window with all its texts and the
# picture frozen, in a modal frame that neither minimises nor goes fullscreen;
# Esc, the close box and Alt+F4 leave it open; Enter closes it
# and the animation runs on (also once Enter is released); a click on OK does
# the same; Exit ends the program with status 0.
#   about_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
e2e_start_program "$1" "$2"
e2e_look_beside_covers
assert_running "after start"
here=$(dirname "$0")

open_about_box
owner=$(xprop -id "$box_window" WM_TRANSIENT_FOR)
grep -q "$(printf '0x%x$' "$frelna_window")" <<<"$owner" ||
  fail "the box is not transient for the main window $(printf '0x%x' "$frelna_window"): $owner"
xprop -id "$box_window" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the box is not modal"

# A modal frame: a title and a close box. The hints ask for a border and a
# title, moving and closing; openbox takes away resizing and maximising...
hints=$(xprop -id "$box_window" _MOTIF_WM_HINTS)
[[ "$hints" == *"= 0x3, 0x24, 0xa, 0x0, 0x0" ]] ||
  fail "the box's hints are not functions move and close, decorations border and title: $hints"
actions=$(xprop -id "$box_window" _NET_WM_ALLOWED_ACTIONS)
for forbidden in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
  grep -q "_NET_WM_ACTION_$forbidden" <<<"$actions" && fail "the window manager allows the box $forbidden"
done
# ...but offers minimise and fullscreen to any dialog: the box undoes them.
box_size=$(window_size "$box_window")
e2e_ask_wm "$box_window" minimize
poll 10 e2e_shown "$box_window" || fail "minimised, the box stays hidden"
poll 10 e2e_shown "$frelna_window" || fail "minimised, the box keeps its window hidden"
e2e_ask_wm "$box_window" +FULLSCREEN
poll 10 e2e_not_in_state "$box_window" FULLSCREEN || fail "the box stays fullscreen"
poll 10 e2e_has_size "$box_window" "$box_size" || fail "the box is $(window_size "$box_window"), not $box_size"

texts=$(/usr/bin/python3 "$here/ui_texts.py" "$frelna_pid")
for expected in $'dialog\tО программе' $'push button\tOK' \
  $'label\tКурсовая работа по компьютерной графике' $'label\tФларисова Е.М. ВК-618' \
  $'label\tПауза - при нажатии любой клавиши.' \
  $'label\tИзменение скорости - при нажатии -> и <-'; do
  grep -qxF "$expected" <<<"$texts" || fail "the box lacks '$expected': $texts"
done
assert_frozen "with the box open"

# Nothing but OK ends the box.
try_to_close_box
activate "$box_window"
xdotool key alt+F4
# Keys and clicks on the main window do nothing while the box is up.
xdotool mousemove $((client_x + 400)) $((client_y + 300)) click 1
e2e_settle "$box_window"
e2e_find_box || fail "Esc, the close box or Alt+F4 closed the box"
assert_frozen "after Esc, the close box and Alt+F4"

# Enter closes it; the release of that Enter must not pause again.
activate "$box_window"
xdotool keydown Return
poll 10 e2e_box_gone || fail "Enter did not close the box"
xdotool keyup Return
assert_running "after Enter closed the box"
assert_running "after Enter was released"

# A click on OK closes it the same way.
open_about_box
assert_frozen "with the box open again"
read -r ok_x ok_y ok_w ok_h < <(/usr/bin/python3 "$here/ui_texts.py" "$frelna_pid" --extents OK)
xdotool mousemove $((ok_x + ok_w / 2)) $((ok_y + ok_h / 2)) click 1
poll 10 e2e_box_gone || fail "a click on OK did not close the box"
assert_running "after OK was clicked"

# Exit: F10 opens the first menu, Down and Return choose Выход.
activate "$frelna_window"
menu_keys F10 Down Return
e2e_wait_exit "$frelna_pid" 10
[[ "$exit_status" == 0 ]] || fail "Exit: exit status $exit_status"
