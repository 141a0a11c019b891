#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Alt pressed and released alone opens the menu. It does not when the window
# manager took a key meanwhile (as it takes Alt+F4: here Alt+F6, bound to
# nothing, so that the window stays), when another window had the focus
# meanwhile, when another key went down meanwhile, or when a mouse button
# did: one the program gets (the right one, which it ignores) or one the
# window manager takes (openbox binds Alt with the left one, to move windows),
# over the client area or over the menu bar.
#   alt_key_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
# openbox reads its configuration from the test's own XDG_CONFIG_HOME.
mkdir -p "$e2e_work/config/openbox"
cat >"$e2e_work/config/openbox/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="A-F6"><action name="Execute"><command>true</command></action></keybind>
  </keyboard>
</openbox_config>
EOF
e2e_start_program "$1" "$2"
e2e_look_beside_covers
assert_running "after start"

xmessage -geometry +700+600 other >/dev/null 2>&1 &
e2e_pids+=($!)
e2e_find_other() { other_window=$(xdotool search --onlyvisible --class xmessage | head -n1); }
poll 10 e2e_find_other || fail "the other window did not appear"
away_and_back() {
  activate "$other_window"
  activate "$frelna_window"
}

# After each, a click on the client area must reach the program and pause
# the picture: an open menu would take the click (and close) instead. Input
# comes in order, so the click also shows that Alt's release was handled.
click_client() { xdotool mousemove $((client_x + 400)) $((client_y + 200)) click 1; }
for case in "wm-key" "focus" "letter" "click" "wm-click" "wm-click-bar"; do
  activate "$frelna_window"
  xdotool keydown alt
  case $case in
    wm-key) xdotool key F6 ;;
    focus) away_and_back ;;
    letter) xdotool key a ;;
    click) xdotool mousemove $((client_x + 400)) $((client_y + 200)) click 3 ;;
    wm-click) xdotool mousemove $((client_x + 400)) $((client_y + 200)) click 1 ;;
    wm-click-bar) xdotool mousemove $((client_x + 400)) $((client_y - 8)) click 1 ;;
  esac
  xdotool keyup alt
  click_client
  assert_frozen "after Alt with $case: a menu opened and took the click"
  e2e_menu_open && fail "after Alt with $case: a menu is open"
  click_client
  assert_running "after Alt with $case, a second click"
done

activate "$frelna_window"
xdotool key alt
poll 10 e2e_menu_open || fail "Alt alone opened no menu"
