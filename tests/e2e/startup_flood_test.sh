#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Input that meets another client's grab, and input from the first moment.
# 1. With the pointer held by another client (as the window manager holds it
#    while it moves a window), F10 or Alt alone and then Return or Down, one
#    case at a time: the menu the bar drops down cannot take its grab and
#    does not open.
#    Once the pointer is let go, no menu may be left open, a key release must
#    still pause and resume the picture, and GTK must have printed nothing.
#    A menu bar left in menu mode over a menu that never opened used to make
#    that menu GTK's grab widget, and the program deaf for the rest of its run.
# 2. Keys and clicks (letters, F10, Alt, Return, Escape, Space) flood the
#    program from its launch on, start after start, with the same checks
#    after each flood (unless the flood chose Exit).
#   startup_flood_test.sh FRELNA FRELNA_FRAMES
# E2E_FLOOD_STARTS starts in all (16 unless set), run by E2E_FLOOD_DESKTOPS
# desktops side by side (4 unless set), each with its own Xvfb and openbox;
# part 1 has a desktop of its own beside them. E2E_GRAB names the x11-grab
# tool (tests/e2e/x11_grab.c) that the build makes.
set -euo pipefail
starts=${E2E_FLOOD_STARTS:-16}
desktops=${E2E_FLOOD_DESKTOPS:-4}

if [[ "${1:-}" != --desktop ]]; then
  pids=() logs=()
  run_desktop() {
    logs+=("${TMPDIR:-/tmp}/frelna-flood-$$-$1.log")
    bash "$0" --desktop "$@" "$program" "$frames" >"${logs[-1]}" 2>&1 &
    pids+=($!)
  }
  program=$1 frames=$2
  run_desktop 0 grab
  for d in $(seq "$desktops"); do
    share=$(((starts + desktops - d) / desktops))
    ((share > 0)) && run_desktop "$d" "$share"
  done
  failed=0
  for i in "${!pids[@]}"; do
    wait "${pids[i]}" || failed=1
    cat "${logs[i]}"
    rm -f "${logs[i]}"
  done
  ((failed == 0)) || { echo "FAIL: see the desktops' lines above" >&2; exit 1; }
  echo "grabbed pointer and startup flood: $starts starts, all passed"
  exit 0
fi

desktop=$2 share=$3
shift 3
source "$(dirname "$0")/lib.sh"
# openbox's own keys would take some of the flood (Alt+Space opens its window
# menu, Alt+Escape sends the window to the back): it gets none. It keeps its
# pointer grabs: Alt with the left button, or the left button on the title
# bar, moves the window, and a menu GTK opens meanwhile cannot grab.
mkdir -p "$e2e_work/config/openbox"
cat >"$e2e_work/config/openbox/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard></keyboard>
  <mouse>
    <context name="Frame">
      <mousebind button="A-Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Titlebar">
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
  </mouse>
</openbox_config>
XML
e2e_start_desktop

# The frames, and where the client area is, from one quiet start.
e2e_launch "$1"
e2e_find_client_area
e2e_load_frames "$2"
kill "$frelna_pid"
e2e_wait_exit "$frelna_pid" 10

# The flood: one xdotool chain of 200 random keys and clicks, over the title
# bar, the menu bar and the client area, with Alt now and then held across the others.
flood_chain() {
  local keys=(F10 Return space Escape F10 Return a Alt_L) r
  chain=()
  for _ in $(seq 200); do
    r=$((RANDOM % 20))
    if ((r < ${#keys[@]})); then
      chain+=(key --delay 0 "${keys[r]}")
    elif ((r < 11)); then
      chain+=(keydown Alt_L)
    elif ((r < 14)); then
      chain+=(keyup Alt_L)
    elif ((r < 15)); then
      chain+=(mousemove $((client_x + RANDOM % 640)) $((client_y - 1 - RANDOM % 18)) click 1)
    elif ((r < 17)); then
      chain+=(mousemove $((client_x + RANDOM % 640)) $((client_y - menu_height - 1 - RANDOM % 16)) click 1)
    else
      chain+=(mousemove $((client_x + RANDOM % 640)) $((client_y + RANDOM % 400)) click 1)
    fi
  done
  chain+=(keyup Alt_L)
}

# The picture changes within a second, or stays for 8 screenshots.
picture_runs() {
  local first
  poll 5 e2e_shows_a_frame || return 2
  first=$shown_frame
  poll 1 e2e_shows_other_frame "$first"
}

# After the flood: whatever menu or box it left open is closed, then a key
# release must turn the picture's state over, and a second one back.
check_still_hears() {
  local n=$1 tries state
  for tries in 1 2 3 4 5 6; do
    if e2e_menu_open; then
      xdotool key Escape
    elif e2e_find_box; then
      # Esc leaves the About box open, as it should: Return presses OK,
      # which has the focus.
      xdotool key Return
    else
      break
    fi
    e2e_settle
  done
  e2e_menu_open && fail "start $n: a menu stays open after 6 tries to close it"
  e2e_find_box && fail "start $n: the About box stays open after 6 tries to close it"
  poll 10 e2e_activated "$frelna_window" ||
    fail "start $n: window $frelna_window does not become active (active: $(xprop -root _NET_ACTIVE_WINDOW); state: $(xprop -id "$frelna_window" _NET_WM_STATE WM_STATE | tr '\n' ' '); windows: $(xprop -root _NET_CLIENT_LIST))"
  if picture_runs; then state=running; else state=paused; fi
  for step in 1 2; do
    xdotool key space
    e2e_settle
    if [[ $state == running ]]; then
      assert_frozen "start $n, Space $step after the flood"
      state=paused
    else
      assert_running "start $n, Space $step after the flood"
      state=running
    fi
  done
}

# The program's main window: the one the window manager manages (a menu
# the flood left open is a visible window of the program too).
find_managed_window() {
  local id
  frelna_window=''
  for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*#//; s/,/ /g'); do
    if [[ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null)" == *" = $frelna_pid" ]] &&
      [[ "$(xprop -id "$id" _NET_WM_NAME 2>/dev/null)" == *'"Фрельна"' ]]; then
      frelna_window=$((id))
      return 0
    fi
  done
  return 1
}

no_complaints() {
  if grep -E '(Gtk|Gdk|GLib|GLib-GObject)-(CRITICAL|WARNING)' "$e2e_work/frelna.err" >&2; then
    fail "$1: GTK complained (above)"
  fi
}

# Part 1: KEYS... sent, each once the one before was handled, while another
# client holds the pointer; then the pointer is let go.
keys_while_pointer_held() {
  local out=$e2e_work/grab.out
  : "${E2E_GRAB:?the path of the x11-grab tool, which the build sets for this test}"
  "$E2E_GRAB" pointer >"$out" &
  grab_pid=$!
  e2e_pids+=("$grab_pid")
  poll 5 grep -qx grabbed "$out" || fail "x11-grab did not take the pointer"
  menu_keys "$@"
  e2e_settle
  kill -TERM "$grab_pid"
  e2e_wait_exit "$grab_pid" 5
  ((exit_status == 0)) && grep -qx released "$out" || fail "x11-grab did not let go"
  e2e_settle
}

if [[ $share == grab ]]; then
  e2e_launch "$1"
  for keys in "F10 Return" "F10 Down" "Alt_L Return" "Alt_L Down"; do
    name="pointer held, $keys"
    activate "$frelna_window"
    # shellcheck disable=SC2086 # the case is a list of keys
    keys_while_pointer_held $keys
    e2e_menu_open && fail "$name: a menu is open once the pointer is let go"
    no_complaints "$name"
    check_still_hears "$name"
    no_complaints "$name"
  done
  # A flood may end with the About box up, which Esc leaves open.
  name="the About box left open"
  open_about_box
  check_still_hears "$name"
  no_complaints "$name"
  echo "desktop $desktop: the pointer held by another client, F10 or Alt and then Return or Down: 4 cases passed; the About box left open: closed"
  exit 0
fi

exited=0
for n in $(seq "$share"); do
  name="desktop $desktop, start $n"
  flood_chain
  "$1" >"$e2e_work/frelna.out" 2>"$e2e_work/frelna.err" &
  frelna_pid=$!
  e2e_pids+=("$frelna_pid")
  xdotool "${chain[@]}" 2>/dev/null || true
  if e2e_gone "$frelna_pid"; then
    # The flood chose Exit (F10, Return, Return): a normal end.
    e2e_wait_exit "$frelna_pid" 1
    ((exit_status == 0)) || fail "$name: the program ended with status $exit_status"
    exited=$((exited + 1))
  else
    poll 20 find_managed_window || fail "$name: no window appeared"
    e2e_settle
    no_complaints "$name"
    check_still_hears "$name"
    kill "$frelna_pid"
    e2e_wait_exit "$frelna_pid" 10
  fi
  no_complaints "$name"
done
echo "desktop $desktop: $share starts passed ($exited ended by the flood's own Exit)"
