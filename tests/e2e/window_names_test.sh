#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# In the C locale as in a UTF-8 one, the main window and the About box carry
# their titles in WM_NAME too, the property older tools read: xprop shows
# them and xdotool search --name finds the windows.
#   window_names_test.sh FRELNA
source "$(dirname "$0")/lib.sh"
e2e_start_desktop

# has_name WINDOW TITLE: its WM_NAME, read in a UTF-8 locale, is TITLE, and a
# search by that name finds it.
has_name() {
  local property
  property=$(LC_ALL=C.UTF-8 xprop -id "$1" WM_NAME)
  [[ "$property" =~ ^WM_NAME\([A-Z0-9_]+\)\ =\ \"$2\"$ ]] ||
    fail "LC_ALL=$locale: WM_NAME of '$2' is: $property"
  LC_ALL=C.UTF-8 xdotool search --name "^$2\$" | grep -qx "$1" ||
    fail "LC_ALL=$locale: xdotool search --name '$2' does not find window $1"
}

for locale in C C.UTF-8; do
  LC_ALL=$locale e2e_launch "$1"
  has_name "$frelna_window" "Фрельна"
  open_about_box
  has_name "$box_window" "О программе"
  kill "$frelna_pid"
  e2e_wait_exit "$frelna_pid" 10
done
