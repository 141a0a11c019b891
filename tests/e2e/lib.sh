# shellcheck shell=bash
# Shared by the end-to-end tests: each test sources this file, then runs the
# real program under its own Xvfb and openbox, drives it with xdotool and
# checks screenshots of its client area against the frames frelna-frames
# writes. Everything waits by polling against a deadline, never by sleeping
# a guessed time.
#   usage in a test: source lib.sh; e2e_start_desktop; e2e_launch "$frelna"
set -euo pipefail

e2e_work=$(mktemp -d "${TMPDIR:-/tmp}/frelna-e2e.XXXXXX")
e2e_pids=()

e2e_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${e2e_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$e2e_work"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -n "${E2E_KEEP_SHOT:-}" && -n "${DISPLAY:-}" ]]; then
    import -window root "$E2E_KEEP_SHOT" 2>/dev/null || true
  fi
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../poll.sh"

# A private X server (E2E_SCREEN: its size, 1024x768x24 unless set; its
# process xvfb_pid), window manager and runtime directory (the program's
# single-instance lock lives there, away from a developer's running copy).
e2e_start_desktop() {
  export XDG_RUNTIME_DIR=$e2e_work/run HOME=$e2e_work/home
  export XDG_CONFIG_HOME=$e2e_work/config XDG_CACHE_HOME=$e2e_work/cache
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY
  export GDK_BACKEND=x11
  # Servers started at once can pick the same display number, and the one
  # that loses may report it before it gives up: a desktop counts only once
  # its server is alive, holds the display's lock and its window manager
  # answers there. Otherwise both are stopped and it starts again.
  e2e_start_with_tries "private X desktop" e2e_try_desktop
}

# e2e_start_with_tries WHAT TRY: runs TRY (e2e_try_desktop or e2e_try_server)
# until it succeeds, stopping what each failed try started; fails after 5.
e2e_start_with_tries() {
  local try
  for try in 1 2 3 4 5; do
    "$2" && return 0
    echo "e2e: $1, try $try: $desktop_problem" >&2
    e2e_stop_desktop
  done
  fail "no $1 after 5 tries: $desktop_problem"
}

# One try; sets desktop_problem when it fails.
e2e_try_desktop() {
  e2e_try_server || return 1
  # Services that a private D-Bus session starts for the program (the
  # accessibility bus) must see this test's directories and display, not the
  # ones the session was started with, or concurrent tests share one bus.
  if [[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
    dbus-update-activation-environment HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_CACHE_HOME \
      DISPLAY GDK_BACKEND || fail "cannot update the D-Bus activation environment"
  fi
  openbox --sm-disable >>"$e2e_work/openbox.log" 2>&1 &
  openbox_pid=$!
  e2e_pids+=("$openbox_pid")
  desktop_problem="openbox does not answer on $DISPLAY ($(tail -n2 "$e2e_work/openbox.log" | tr '\n' ' '))"
  poll 20 e2e_wm_ready || return 1
}

# One try at the server alone: it counts once it is alive and holds the
# display it reported. Sets DISPLAY and xvfb_pid, or desktop_problem.
e2e_try_server() {
  : >"$e2e_work/display"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp 3>"$e2e_work/display" \
    >>"$e2e_work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  e2e_pids+=("$xvfb_pid")
  desktop_problem="Xvfb reported no display number"
  poll 20 e2e_display_reported || return 1
  DISPLAY=":$(head -n1 "$e2e_work/display")"
  export DISPLAY
  desktop_problem="Xvfb does not hold display $DISPLAY ($(tail -n2 "$e2e_work/xvfb.log" | tr '\n' ' '))"
  poll 10 e2e_server_owns_display
}

# Stops the last try's server and window manager.
e2e_stop_desktop() {
  local pid
  for pid in "${openbox_pid:-}" "${xvfb_pid:-}"; do
    [[ -n "$pid" ]] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  openbox_pid='' xvfb_pid=''
}

e2e_display_reported() {
  grep -q '^[0-9]' "$e2e_work/display" || { kill -0 "$xvfb_pid" 2>/dev/null && return 1; }
}

# Our server is running, holds the display's listening socket and answers.
e2e_server_owns_display() {
  local socket="/tmp/.X11-unix/X${DISPLAY#:}" inode fd
  kill -0 "$xvfb_pid" 2>/dev/null || return 1
  for inode in $(awk -v p="$socket" '$8 == p || $8 == "@" p {print $7}' /proc/net/unix); do
    for fd in /proc/"$xvfb_pid"/fd/*; do
      if [[ "$(readlink "$fd" 2>/dev/null)" == "socket:[$inode]" ]]; then
        xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
        return
      fi
    done
  done
  return 1
}

e2e_wm_ready() {
  : "${E2E_BARRIER:?the path of the x11-barrier tool, which the build sets for each test}"
  kill -0 "$openbox_pid" 2>/dev/null || return 1
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    "$E2E_BARRIER" wm 2 && kill -0 "$openbox_pid" 2>/dev/null
}

# e2e_settle [WINDOW]: returns once the window manager, and then the program
# owning WINDOW (frelna_window unless given), have handled all input sent so far.
e2e_settle() {
  "$E2E_BARRIER" wm 10 || fail "the window manager does not answer"
  "$E2E_BARRIER" client "${1:-$frelna_window}" 10 || fail "the program does not answer"
}

# e2e_launch PROGRAM: starts it; sets frelna_pid and frelna_window (X id).
e2e_launch() {
  "$1" >"$e2e_work/frelna.out" 2>"$e2e_work/frelna.err" &
  frelna_pid=$!
  e2e_pids+=("$frelna_pid")
  poll 20 e2e_find_window || fail "no window appeared"
}

e2e_find_window() {
  frelna_window=$(xdotool search --onlyvisible --pid "$frelna_pid" 2>/dev/null | head -n1)
  [[ -n "$frelna_window" ]]
}

# e2e_wait_exit PID SECONDS: sets exit_status; fails if still running.
# Call it directly, not in $(...): only this shell can wait for its child.
e2e_wait_exit() {
  poll "$2" e2e_gone "$1" || fail "process $1 still running after $2 s"
  exit_status=0
  wait "$1" || exit_status=$?
}
e2e_gone() { ! kill -0 "$1" 2>/dev/null || [[ "$(ps -o stat= -p "$1")" == Z* ]]; }

# Absolute X, Y of an X window's top-left.
window_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# The client area on screen: below the menu bar, whose height is where the
# light-grey client background (192,192,192) starts in the first column.
# Sets client_x, client_y, client_w, client_h.
e2e_find_client_area() {
  local x y
  read -r x y < <(window_origin "$frelna_window")
  poll 10 e2e_scan_menu_bar "$x" "$y" || fail "client area not found below the menu bar"
  client_x=$x
  client_y=$((y + menu_height))
  client_w=640
  client_h=$((480 - menu_height))
}
e2e_scan_menu_bar() {
  local row
  row=$(import -window root -crop "1x120+$(($1 + 2))+$2" +repage txt:- 2>/dev/null |
    awk -F'[:,]' '/#C0C0C0/ {print $2; exit}')
  [[ -n "$row" ]] || return 1
  menu_height=$row
}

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

client_hash() {
  local geometry="${region[2]}x${region[3]}+$((client_x + region[0]))+$((client_y + region[1]))"
  import -window root -crop "$geometry" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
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
e2e_stable_for() {
  local want=$1 hash
  hash=$(client_hash)
  if [[ "$hash" == "$previous" ]]; then same=$((same + 1)); else same=0; previous=$hash; fi
  sleep 0.05
  ((same >= want))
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

# activate WINDOW: gives it the focus and returns once the window manager
# says it is the active window.
activate() {
  poll 10 e2e_activated "$1" || fail "window $1 does not become active"
}
e2e_activated() {
  xdotool windowactivate "$1" >/dev/null 2>&1 || true
  "$E2E_BARRIER" wm 2 || return 1
  [[ "$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null)" == *"$(printf '0x%x' "$1")" ]]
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
