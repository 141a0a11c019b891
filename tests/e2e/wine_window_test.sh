#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build's main window under Wine: captioned Фрельна on the X
# side and inside, a fixed size that the window manager offers no way to
# change, a menu bar above the client area, the program's icon (the 32x32
# image of its .ico, pixel for pixel), the running animation, and F10
# opening the menu.
#   wine_window_test.sh FRELNA.EXE FRELNA_FRAMES
source "$(dirname "$0")/wine_lib.sh"
e2e_start_desktop
wine_launch "$1"
wine_find_client_area

xprop -id "$frelna_window" _NET_WM_NAME | grep -q '= "Фрельна"$' ||
  fail "X caption is not Фрельна: $(xprop -id "$frelna_window" _NET_WM_NAME)"
wine_texts
grep -qP '^window\tMainClass\tФрельна\t0 0 640 480$' <<<"$texts" ||
  fail "the window is not MainClass, Фрельна, 640x480 at the corner: $texts"

wine_assert_running "after start"

assert_fixed_size "$frelna_window" "$(window_size "$frelna_window")"
((menu_height > 10 && menu_height < 60)) || fail "menu bar $menu_height px high"
# The icon: the 32x32 image among those _NET_WM_ICON holds, as ARGB, against
# the .ico the build compiled in (its transparent pixels must be so too).
ico=$(dirname "$1")/res/app.ico
[[ -f "$ico" ]] || fail "no $ico beside the program"
xprop -notype -f _NET_WM_ICON 32c -id "$frelna_window" _NET_WM_ICON >"$e2e_work/icon.prop"
convert "$ico" -depth 8 rgba:"$e2e_work/icon.rgba"
python3 - "$e2e_work/icon.prop" "$e2e_work/icon.rgba" <<'PY' || fail "the window's icon is not the program's"
import sys
values = [int(v) for v in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
want = open(sys.argv[2], "rb").read()
icons, i = {}, 0
while i + 2 <= len(values):
    w, h = values[i], values[i + 1]
    icons[(w, h)] = values[i + 2:i + 2 + w * h]
    i += 2 + w * h
if (32, 32) not in icons:
    sys.exit(f"no 32x32 image among {sorted(icons)}")
bad = 0
for n, argb in enumerate(icons[(32, 32)]):
    r, g, b, a = want[4 * n:4 * n + 4]
    got_a = argb >> 24
    if (a == 0) != (got_a == 0) or (a and (argb & 0xFFFFFF) != (r << 16 | g << 8 | b)):
        bad += 1
if bad:
    sys.exit(f"{bad} of 1024 pixels differ")
PY

# F10 opens the menu bar's first drop-down; Escape twice closes it (and the
# release of the last one pauses the picture, as any key's does).
activate "$frelna_window"
menu_keys F10 Down
poll 10 e2e_menu_open || fail "F10 opened no menu"
menu_keys Escape Escape
poll 10 wine_no_menu_open || fail "Escape left the menu open"
