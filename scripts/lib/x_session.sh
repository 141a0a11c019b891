# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# A private X session for the end-to-end tests and the measurement scripts:
# its own Xvfb and openbox, the real program launched on it and found, its
# client area located and read back. Everything waits by polling against a
# deadline, never by sleeping a guessed time. E2E_BARRIER names the
# x11-barrier tool (tests/e2e/x11_barrier.c) that the build makes.
#   source x_session.sh; e2e_start_desktop; e2e_launch "$frelna"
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

source "$(dirname "${BASH_SOURCE[0]}")/poll.sh"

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

# A hash of the part of the client area in region=(X Y W H), set by the caller.
client_hash() {
  local geometry="${region[2]}x${region[3]}+$((client_x + region[0]))+$((client_y + region[1]))"
  import -window root -crop "$geometry" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# e2e_stable_for N: the picture has stayed the same (previous, same) for N
# screenshots in a row; one more screenshot each call.
e2e_stable_for() {
  local want=$1 hash
  hash=$(client_hash)
  if [[ "$hash" == "$previous" ]]; then same=$((same + 1)); else same=0; previous=$hash; fi
  sleep 0.05
  ((same >= want))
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
