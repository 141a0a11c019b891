#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The close button and Alt+F4 each end the program with status 0: Alt+F4
# where the desktop binds it to closing a window (openbox does by default),
# and where it binds nothing to it, when the program's default processing
# turns it into the close command. Where the desktop takes Alt+F4 for
# something else, the window stays: the program never closes itself on a key
# it did not get. On the About box Alt+F4 is a cancel, which the box ignores.
#   close_test.sh FRELNA
source "$(dirname "$0")/lib.sh"
e2e_start_desktop

# The close button: the right-most title-bar button of openbox's frame.
e2e_launch "$1"
read -r left right top _ < <(xprop -id "$frelna_window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r x y < <(window_origin "$frelna_window")
xdotool mousemove $((x + 640 + right - 10)) $((y - top / 2)) click 1
e2e_wait_exit "$frelna_pid" 10
[[ "$exit_status" == 0 ]] || fail "close button: exit status $exit_status"

e2e_launch "$1"
activate "$frelna_window"
xdotool key alt+F4
e2e_wait_exit "$frelna_pid" 10
[[ "$exit_status" == 0 ]] || fail "Alt+F4 taken by the desktop: exit status $exit_status"

# use_keys KEYBINDS: openbox's key bindings become KEYBINDS alone (openbox
# reads its configuration from the test's own XDG_CONFIG_HOME), at once.
use_keys() {
  mkdir -p "$XDG_CONFIG_HOME/openbox"
  cat >"$XDG_CONFIG_HOME/openbox/rc.xml" <<RC
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>$1</keyboard>
</openbox_config>
RC
  openbox --reconfigure || fail "openbox does not take its new configuration"
  "$E2E_BARRIER" wm 10 || fail "the window manager does not answer"
}

use_keys '<keybind key="A-F4"><action name="Execute"><command>true</command></action></keybind>'
e2e_launch "$1"
activate "$frelna_window"
xdotool key alt+F4
e2e_settle
if ! kill -0 "$frelna_pid" 2>/dev/null || ! e2e_shown "$frelna_window"; then
  fail "Alt+F4 that the desktop took for something else closed the window"
fi

use_keys ''
# On the About box it is the box's cancel, which leaves the box (and the
# window under it) open.
open_about_box
activate "$box_window"
xdotool key alt+F4
e2e_settle "$box_window"
e2e_find_box || fail "Alt+F4 left to the program closed the About box"
kill -0 "$frelna_pid" 2>/dev/null || fail "Alt+F4 on the About box ended the program"
activate "$box_window"
xdotool key Return
poll 10 e2e_box_gone || fail "Enter did not close the box"
activate "$frelna_window"
xdotool key alt+F4
e2e_wait_exit "$frelna_pid" 10
[[ "$exit_status" == 0 ]] || fail "Alt+F4 the desktop leaves to the program: exit status $exit_status"
