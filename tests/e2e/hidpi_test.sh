#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# At a scale factor of 2 the window's content is 1280x960 device pixels and
# each client pixel shows as a sharp 2x2 block: the client area equals one of
# the 20 frames enlarged by pixel replication (no smoothing), and it animates.
#   hidpi_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=2048x1536x24 e2e_start_desktop
GDK_SCALE=2 e2e_launch "$1"

read -r x y < <(window_origin "$frelna_window")
size=$(xwininfo -id "$frelna_window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ "$size" == 1280x960 ]] || fail "content is $size device pixels at scale 2, not 1280x960"
poll 10 e2e_scan_menu_bar "$x" "$y" || fail "client area not found below the menu bar"
((menu_height % 2 == 0)) || fail "menu bar $menu_height device pixels high: not a whole number of logical pixels"
client_x=$x client_y=$((y + menu_height)) client_w=1280 client_h=$((960 - menu_height))

"$2" --count 20 --out "$e2e_work/frames" >/dev/null || fail "frelna-frames failed"
region=(0 0 "$client_w" "$client_h")
frame_hashes=()
for i in $(seq 0 19); do
  frame_hashes[i]=$(convert "$(printf '%s/frame-%03d.png' "$e2e_work/frames" "$i")" \
    -sample 200% -crop "${client_w}x${client_h}+0+0" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1)
done
assert_running "at scale 2"
