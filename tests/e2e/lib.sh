# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared by the end-to-end tests: each test sources this file, then runs the
# real program in a private X session (scripts/lib/x_session.sh), drives it
# with xdotool and checks screenshots of its client area against the frames
# frelna-frames writes.
#   usage in a test: source lib.sh; e2e_start_program "$frelna" "$frelna_frames"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/x_session.sh"

# The frames the program shows, cut to the part of the client area that the
# checks look at (all that is visible, unless e2e_use_region narrows it):
# their hashes in frame_hashes[0..19].

e2e_load_frames() {
  "$1" --count 20 --out "$e2e_work/frames" >/dev/null || fail "frelna-frames failed"
  e2e_use_region 0 0 "$client_w" "$client_h"
}

# e2e_start_program FRELNA FRELNA_FRAMES: a private desktop with the program
# on it, its client area found and the frames of its cycle loaded.
e2e_start_program() {
  e2e_start_desktop
  e2e_launch "$1"
  e2e_find_client_area
  e2e_load_frames "$2"
}

# Looks only at the client area's right part, where the right ear swings,
# beside what covers its top-left (an open menu, the About box).
e2e_look_beside_covers() {
  e2e_use_region 320 0 $((client_w - 320)) "$client_h"
}

# e2e_use_region X Y W H: looks only at that rectangle of the client area
# (say, beside a box that covers the rest).
e2e_use_region() {
  region=("$@")
  local i geometry="${3}x${4}+${1}+${2}"
  frame_hashes=()
  for i in $(seq 0 19); do
    frame_hashes[i]=$(convert "$(printf '%s/frame-%03d.png' "$e2e_work/frames" "$i")" \
      -crop "$geometry" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1)
  done
}

# The index of the frame on screen, or -1 when it is none of the 20.
current_frame() {
  local hash i
  hash=$(client_hash)
  for i in "${!frame_hashes[@]}"; do
    [[ "${frame_hashes[i]}" == "$hash" ]] && { echo "$i"; return; }
  done
  echo -1
}

# Shows some frame of the cycle; sets shown_frame.
e2e_shows_a_frame() {
  shown_frame=$(current_frame)
  ((shown_frame >= 0))
}

# The picture changes to another frame of the cycle within 5 s.
assert_running() {
  poll 5 e2e_shows_a_frame || fail "${1:-}: the client area shows none of the 20 frames"
  local first=$shown_frame
  poll 5 e2e_shows_other_frame "$first" || fail "${1:-}: the animation does not run (frame $first)"
}
e2e_shows_other_frame() { e2e_shows_a_frame && ((shown_frame != $1)); }

# The picture stays one frame for 8 screenshots in a row, which spans many
# 50 ms ticks. Waits first for the last tick before the pause to land.
assert_frozen() {
  poll 5 e2e_shows_a_frame || fail "${1:-}: the client area shows none of the 20 frames"
  local previous same=0 hash
  previous=$(client_hash)
  poll 5 e2e_stable_for 8 || fail "${1:-}: the picture keeps changing"
}
# How many times the frame changed during about SECONDS of screenshots;
# sets changes and elapsed_ms.
count_changes() {
  local start end previous hash
  start=$(now_ms)
  end=$((start + $1 * 1000))
  changes=0
  previous=$(client_hash)
  while (($(now_ms) < end)); do
    hash=$(client_hash)
    [[ "$hash" != "$previous" ]] && changes=$((changes + 1))
    previous=$hash
  done
  elapsed_ms=$(($(now_ms) - start))
}

# The windows the window manager manages whose title is NAME (UTF-8).
managed_windows_named() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*#//; s/,/ /g'); do
    xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qxF "_NET_WM_NAME(UTF8_STRING) = \"$1\"" &&
      printf '%d\n' "$id"
  done
  return 0
}

# The box's window once it is on screen; sets box_window.
e2e_find_box() {
  box_window=$(managed_windows_named 'О программе' | head -n1)
  [[ -n "$box_window" ]]
}

# Help through the keyboard: F10 opens the menu bar, Right moves to "Помощь",
# Down and Return choose its item. Each key goes only once the one before it
# was handled.
open_about_box() {
  activate "$frelna_window"
  menu_keys F10 Right Down Return
  poll 10 e2e_find_box || fail "Help did not open the About box"
}

# menu_keys KEY...: keys to the main window, each sent once the program has
# handled the one before (F10 opens the menu only when the program has seen
# it; keys sent sooner would reach the window instead).
menu_keys() {
  xdotool key "$1"
  shift
  local key
  for key in "$@"; do
    e2e_settle
    xdotool key "$key"
  done
}

e2e_box_gone() { ! e2e_find_box; }

# The program's open menus: its visible override-redirect windows (the
# drop-down menus; its main window and the box are managed), one id a line.
e2e_menu_popups() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$frelna_pid" 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$id"
  done
  return 0
}
e2e_menu_open() { [[ -n "$(e2e_menu_popups)" ]]; }
# A menu is open and it is not the one with id $1 (say, Right moved on).
e2e_other_menu_open() {
  local open
  open=$(e2e_menu_popups)
  [[ -n "$open" ]] && ! grep -qx "$1" <<<"$open"
}

# e2e_ask_wm WINDOW ACTION...: asks the window manager for state changes, as
# a pager or a key binding would (see wm_request.py), and returns once it has
# handled them.
e2e_ask_wm() {
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/wm_request.py" "$@" ||
    fail "cannot ask the window manager for $*"
  "$E2E_BARRIER" wm 10 || fail "the window manager does not answer"
}
e2e_in_state() { xprop -id "$1" _NET_WM_STATE | grep -qE "_NET_WM_STATE_$2(,|$)"; }
e2e_not_in_state() { ! e2e_in_state "$@"; }

# An X window's size, WIDTHxHEIGHT.
window_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
e2e_has_size() { [[ "$(window_size "$1")" == "$2" ]]; }
e2e_at() { [[ "$(window_origin "$1")" == "$2 $3" ]]; }

# The window is on screen: mapped, and not minimised.
e2e_shown() {
  xwininfo -id "$1" | grep -q 'Map State: IsViewable' && e2e_not_in_state "$1" HIDDEN
}

# assert_fixed_size WINDOW WIDTHxHEIGHT: its size hints hold it at that size,
# and the window manager offers closing, minimising and moving it, never
# maximising or resizing it.
assert_fixed_size() {
  local hints actions forbidden allowed
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  grep -q "minimum size: ${2/x/ by }" <<<"$hints" || fail "minimum size is not $2: $hints"
  grep -q "maximum size: ${2/x/ by }" <<<"$hints" || fail "maximum size is not $2: $hints"
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  for forbidden in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    grep -q "_NET_WM_ACTION_$forbidden" <<<"$actions" && fail "the window manager allows $forbidden"
  done
  for allowed in CLOSE MINIMIZE MOVE; do
    grep -q "_NET_WM_ACTION_$allowed" <<<"$actions" || fail "the window manager does not allow $allowed"
  done
}

# try_to_close_box: Esc to the About box (box_window), then a click on its
# close box in the frame's top-right corner: neither may end it.
try_to_close_box() {
  local bx by right top bw
  activate "$box_window"
  xdotool key Escape
  read -r bx by < <(window_origin "$box_window")
  read -r _ right top _ < <(xprop -id "$box_window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  bw=$(xwininfo -id "$box_window" | awk '/Width:/ {print $2}')
  xdotool mousemove $((bx + bw + right - 10)) $((by - top / 2)) click 1
}
