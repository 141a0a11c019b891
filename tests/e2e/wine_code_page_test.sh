#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build's texts whatever the system's ANSI code page: under Wine
# in a C.UTF-8 locale (code page 1252) and in ru_RU.UTF-8 (1251), the caption
# is Фрельна, on the X side and inside, and the About box's caption and texts
# are its own.
#   wine_code_page_test.sh FRELNA.EXE FRELNA_FRAMES
source "$(dirname "$0")/wine_lib.sh"
e2e_start_desktop

# ru_RU.UTF-8 is made here, from the C library's locale sources, for this
# test alone.
export LOCPATH=$e2e_work/locales
mkdir -p "$LOCPATH"
localedef -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8" 2>"$e2e_work/localedef.err" ||
  [[ -f "$LOCPATH/ru_RU.UTF-8/LC_CTYPE" ]] || fail "cannot make ru_RU.UTF-8: $(cat "$e2e_work/localedef.err")"
cp -r /usr/lib/locale/C.utf8 "$LOCPATH/C.utf8"

expected_box=($'window\t#32770\tО программе' $'child\t1\tButton\tOK'
  $'child\t111\tStatic\tКурсовая работа по компьютерной графике'
  $'child\t113\tStatic\tФларисова Е.М. ВК-618'
  $'child\t101\tStatic\tПауза - при нажатии любой клавиши.'
  $'child\t102\tStatic\tИзменение скорости - при нажатии -> и <-')

# locale and the ANSI code page Wine gives the session in it
for case in C.UTF-8:1252 ru_RU.UTF-8:1251; do
  export LC_ALL=${case%:*}
  code_page=${case#*:}
  wine_launch "$1"
  wine_texts
  grep -qx "acp"$'\t'"$code_page" <<<"$texts" || fail "$LC_ALL: the ANSI code page is not $code_page: $texts"
  xprop -id "$frelna_window" _NET_WM_NAME | grep -q '= "Фрельна"$' ||
    fail "$LC_ALL: X caption is not Фрельна: $(xprop -id "$frelna_window" _NET_WM_NAME)"
  grep -qP '^window\tMainClass\tФрельна\t' <<<"$texts" || fail "$LC_ALL: caption inside is not Фрельна: $texts"

  activate "$frelna_window"
  menu_keys F10 Right Down Return
  poll 10 wine_find_box || fail "$LC_ALL: Help did not open the About box"
  xprop -id "$box_window" _NET_WM_NAME | grep -q '= "О программе"$' ||
    fail "$LC_ALL: the box's X caption is not О программе: $(xprop -id "$box_window" _NET_WM_NAME)"
  wine_texts
  for expected in "${expected_box[@]}"; do
    grep -qF "$expected"$'\t' <<<"$texts" || fail "$LC_ALL: the box lacks '$expected': $texts"
  done
  echo "$LC_ALL (code page $code_page): caption and box texts as written"

  activate "$box_window"
  xdotool key space
  poll 10 wine_box_gone || fail "$LC_ALL: Space did not close the box"
  activate "$frelna_window"
  menu_keys F10 Down Return
  e2e_wait_exit "$frelna_pid" 10
  [[ "$exit_status" == 0 ]] || fail "$LC_ALL: Exit: exit status $exit_status"
done
