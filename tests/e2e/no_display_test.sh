#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a display the program says so in one line on stderr and exits 1.
#   no_display_test.sh FRELNA
source "$(dirname "$0")/lib.sh"
export XDG_RUNTIME_DIR=$e2e_work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

check() {  # check WHAT ENV-ARGS...
  local what=$1 status=0
  shift
  env "$@" "$program" >"$e2e_work/out" 2>"$e2e_work/err" || status=$?
  [[ "$status" == 1 ]] || fail "$what: exit status $status"
  [[ "$(wc -l <"$e2e_work/err")" == 1 ]] || fail "$what: stderr is not one line: $(cat "$e2e_work/err")"
  grep -q 'display' "$e2e_work/err" || fail "$what: stderr does not name the display"
  [[ ! -s "$e2e_work/out" ]] || fail "$what: wrote to stdout"
}
program=$1
check "DISPLAY unset" -u DISPLAY -u WAYLAND_DISPLAY GDK_BACKEND=x11
check "DISPLAY bad" -u WAYLAND_DISPLAY GDK_BACKEND=x11 DISPLAY=:none.0

# check_names WHAT NAMES ENV-ARGS...: as check, and the line names NAMES, the
# displays that the backends GDK tried would have been.
check_names() {
  local what=$1 names=$2
  shift 2
  check "$what" "$@"
  [[ "$(cat "$e2e_work/err")" == "frelna: cannot open $names" ]] ||
    fail "$what: stderr does not name $names: $(cat "$e2e_work/err")"
}
check_names "X11, DISPLAY bad" "display :none.0" -u WAYLAND_DISPLAY GDK_BACKEND=x11 DISPLAY=:none.0
check_names "Wayland, no compositor" "Wayland display wayland-0" \
  -u WAYLAND_DISPLAY -u DISPLAY GDK_BACKEND=wayland
check_names "Wayland, WAYLAND_DISPLAY bad" "Wayland display frelna-none" \
  -u DISPLAY WAYLAND_DISPLAY=frelna-none GDK_BACKEND=wayland
check_names "every backend" "Wayland display frelna-none or display :none.0" \
  -u GDK_BACKEND WAYLAND_DISPLAY=frelna-none DISPLAY=:none.0
check_names "X11 first, then Wayland" "display (none) or Wayland display wayland-0" \
  -u WAYLAND_DISPLAY -u DISPLAY GDK_BACKEND=x11,wayland
