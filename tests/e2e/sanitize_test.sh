#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program built with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, through a session of key taps, clicks, the menu
# (opened by F10 and by Alt), the About box twice and Exit: it ends with
# status 0 and the sanitizers report nothing. What the libraries allocate once
# and keep for the life of the process is listed, with why, in lsan.supp.
#   sanitize_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
# Full stacks: the libraries' frames have no frame pointers to walk.
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Everything the sanitizers wrote, for a failure's message.
sanitizer_report() {
  grep -A40 -E 'Sanitizer|runtime error' "$e2e_work/frelna.err" | head -n 200 || true
}
fail_with_report() { fail "$1"$'\n'"$(sanitizer_report)"; }

e2e_start_program "$1" "$2"
e2e_look_beside_covers
assert_running "after start"
activate "$frelna_window"

# Each key release pauses or resumes (Right and Left change the speed and
# undo each other): an even count leaves the picture running.
for _ in $(seq 50); do xdotool key space a Right Left; done
assert_running "after 200 key taps"
xdotool mousemove $((client_x + 400)) $((client_y + 200)) click --repeat 10 --delay 60 1
assert_running "after 10 clicks"

# open_menu_item KEY RIGHTS: opens the menu bar with KEY, moves RIGHTS menus
# to the right, chooses the first item.
open_menu_item() {
  local shown
  activate "$frelna_window"
  xdotool key "$1"
  poll 10 e2e_menu_open || fail_with_report "$1 opened no menu"
  for _ in $(seq "$2"); do
    shown=$(e2e_menu_popups)
    xdotool key Right
    poll 10 e2e_other_menu_open "$shown" || fail_with_report "Right opened no other menu"
  done
  xdotool key Down Return
}

# Help, then the box's default button by Enter; Help again by Alt, then the
# focused OK by Space.
for way in F10:Return alt:space; do
  open_menu_item "${way%%:*}" 1
  poll 10 e2e_find_box || fail_with_report "Help (menu opened by ${way%%:*}) showed no box"
  assert_frozen "with the box open"
  activate "$box_window"
  xdotool key "${way##*:}"
  poll 10 e2e_box_gone || fail_with_report "${way##*:} did not close the box"
  assert_running "after ${way##*:} closed the box"
done

# Exit, the first item of the first menu: the sanitizers report at the end.
open_menu_item F10 0
e2e_wait_exit "$frelna_pid" 60
report=$(sanitizer_report)
[[ -z "$report" ]] || fail "the sanitizers reported:"$'\n'"$report"
[[ "$exit_status" == 0 ]] || fail_with_report "Exit: exit status $exit_status"
