#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On a desktop whose fontconfig finds no font at all: the window is still
# 640x480 and animates; the menus and the About box work, the box at a size
# that fits over the window, their texts kept for assistive technologies; and
# GTK warns of nothing.
#   no_fonts_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
e2e_start_desktop
cat >"$e2e_work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><cachedir>$e2e_work/fontconfig-cache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE=$e2e_work/fonts.conf e2e_launch "$1"
size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }

read -r width height < <(size "$frelna_window")
[[ "$width x $height" == "640 x 480" ]] || fail "the window is ${width}x$height, not 640x480"
e2e_find_client_area
e2e_load_frames "$2"
e2e_look_beside_covers  # the box, once it is up, covers the rest
assert_running "after start"
here=$(dirname "$0")
texts=$(/usr/bin/python3 "$here/ui_texts.py" "$frelna_pid")
for expected in $'menu\tВыход' $'menu\tПомощь'; do
  grep -qxF "$expected" <<<"$texts" || fail "the menu bar lacks '$expected': $texts"
done

open_about_box
read -r width height < <(size "$box_window")
((width >= 150 && width <= 640 && height >= 80 && height <= 480)) ||
  fail "the About box is ${width}x$height: it does not fit over the window, or has collapsed"
texts=$(/usr/bin/python3 "$here/ui_texts.py" "$frelna_pid")
for expected in $'push button\tOK' $'label\tКурсовая работа по компьютерной графике'; do
  grep -qxF "$expected" <<<"$texts" || fail "the box lacks '$expected': $texts"
done
assert_frozen "with the box open"
read -r ok_x ok_y ok_w ok_h < <(/usr/bin/python3 "$here/ui_texts.py" "$frelna_pid" --extents OK)
xdotool mousemove $((ok_x + ok_w / 2)) $((ok_y + ok_h / 2)) click 1
poll 10 e2e_box_gone || fail "a click on OK did not close the box"
assert_running "after OK was clicked"

! grep -E 'WARNING|CRITICAL' "$e2e_work/frelna.err" || fail "GTK warned: $(cat "$e2e_work/frelna.err")"
