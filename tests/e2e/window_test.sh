#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main window: its caption, its class (the application id, in
# FRELNA_APP_ID), a fixed size with no maximise or fullscreen, its place at
# the screen's corner, the menu bar's two entries, and the running animation.
#   window_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
e2e_start_program "$1" "$2"

xprop -id "$frelna_window" _NET_WM_NAME | grep -q '= "Фрельна"$' || fail "caption is not Фрельна"
class=$(xprop -id "$frelna_window" WM_CLASS)
[[ "$class" == "WM_CLASS(STRING) = \"$FRELNA_APP_ID\", \"$FRELNA_APP_ID\"" ]] ||
  fail "WM_CLASS is not the application id $FRELNA_APP_ID twice: $class"
assert_fixed_size "$frelna_window" 640x480

# The frame's top-left is the screen's: the client window sits at the frame extents.
read -r left _ top _ < <(xprop -id "$frelna_window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r x y < <(window_origin "$frelna_window")
[[ "$x" == "$left" && "$y" == "$top" ]] || fail "window at $x,$y, frame extents $left,$top"

# Openbox offers fullscreen to any normal window whatever its hints say: the
# window undoes it and keeps its size and place.
e2e_ask_wm "$frelna_window" +FULLSCREEN
poll 10 e2e_not_in_state "$frelna_window" FULLSCREEN || fail "the window stays fullscreen"
poll 10 e2e_has_size "$frelna_window" 640x480 || fail "the window is $(window_size "$frelna_window") after fullscreen"
poll 10 e2e_at "$frelna_window" "$x" "$y" || fail "the window moved to $(window_origin "$frelna_window") after fullscreen"
((menu_height > 10 && menu_height < 60)) || fail "menu bar $menu_height px high"

# The menu bar, as the accessibility tree reports it.
texts=$(/usr/bin/python3 "$(dirname "$0")/ui_texts.py" "$frelna_pid")
expected=$'menu\tВыход\nmenu item\tВыход\nmenu\tПомощь\nmenu item\tПомощь'
[[ "$(grep -E '^menu' <<<"$texts")" == "$expected" ]] || fail "menu bar is not Выход, Помощь: $texts"

assert_running "after start"
