# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared by the tests of the 32-bit Windows build under Wine: on top of lib.sh
# (a private Xvfb and openbox, xdotool, polling), frelna.exe started with
# wine in the Wine prefix the run made once (wine_prefix.sh), its client area
# found under the menu bar Wine draws, and its screenshots compared with the
# frames frelna-frames writes, counting the pixels that differ.
#   E2E_WINE_PREFIX  the prefix (made by wine_prefix.sh create)
#   E2E_WINE_TEXTS   window-texts.exe of the Windows build (window_texts.c)
#   usage in a test: source wine_lib.sh; e2e_start_desktop; wine_launch "$exe"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

: "${E2E_WINE_PREFIX:?the Wine prefix that wine_prefix.sh made}"
[[ -f "$E2E_WINE_PREFIX/system.reg" ]] || fail "$E2E_WINE_PREFIX is no Wine prefix"
export WINEPREFIX=$E2E_WINE_PREFIX
# No offer to download Wine's .NET and HTML engines, no debug output.
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all

# The tests of a run take turns on the one prefix: whatever a test started
# there (the program, Wine's own desktop process, its server) ends with it,
# before its X server does.
wine_cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  e2e_cleanup
}
trap wine_cleanup EXIT

# wine_launch EXE [ARGS]: starts it in the locale of $LC_ALL (C.UTF-8 unless
# set); sets frelna_pid and frelna_window. Wine gives the X window the
# process's own pid. The first start in a prefix also starts Wine's server.
wine_launch() {
  LC_ALL=${LC_ALL:-C.UTF-8} wine "$@" >"$e2e_work/frelna.out" 2>"$e2e_work/frelna.err" &
  frelna_pid=$!
  e2e_pids+=("$frelna_pid")
  poll 60 e2e_find_window || fail "no window appeared ($(tail -n3 "$e2e_work/frelna.err" | tr '\n' ' '))"
}

# The client area on screen: the X window is the Windows window's client area
# with the menu bar on top (its frame is openbox's), and the client area
# starts where the light-grey background (192,192,192) does in the first
# column. Sets client_x, client_y, client_w, client_h and region (all of it).
wine_find_client_area() {
  local x y w h
  read -r x y < <(window_origin "$frelna_window")
  read -r w h < <(window_size "$frelna_window" | tr x ' ')
  poll 10 e2e_scan_menu_bar "$x" "$y" || fail "client area not found below the menu bar"
  client_x=$x client_y=$((y + menu_height)) client_w=$w client_h=$((h - menu_height))
  region=(0 0 "$client_w" "$client_h")
}

# wine_load_frames FRELNA_FRAMES: the 20 frames of the cycle, cut to the part
# of the 640x480 picture that the client area shows (its top-left), as
# $e2e_work/frames/cut-NNN.png.
wine_load_frames() {
  "$1" --count 20 --out "$e2e_work/frames" >/dev/null || fail "frelna-frames failed"
  local i
  for i in $(seq 0 19); do
    convert "$(printf '%s/frames/frame-%03d.png' "$e2e_work" "$i")" \
      -crop "${client_w}x${client_h}+0+0" +repage "$(printf '%s/frames/cut-%03d.png' "$e2e_work" "$i")"
  done
}

# Compares the client area on screen with each of the 20 frames; sets
# best_frame (the one with the fewest differing pixels) and best_diff (how
# many differ from it).
wine_best_frame() {
  local shot=$e2e_work/shot.png i diff
  import -window root -crop "${client_w}x${client_h}+${client_x}+${client_y}" +repage "$shot"
  best_frame=-1 best_diff=$((client_w * client_h + 1))
  for i in $(seq 0 19); do
    # compare prints the count on stderr and exits 1 when any pixel differs.
    diff=$(compare -metric AE "$shot" "$(printf '%s/frames/cut-%03d.png' "$e2e_work" "$i")" null: 2>&1 || true)
    [[ "$diff" =~ ^[0-9]+$ ]] || fail "compare failed: $diff"
    ((diff < best_diff)) && best_frame=$i best_diff=$diff
  done
  return 0
}

# The picture changes within 5 s. Under Wine the screen is another drawing
# library's rendering of the frames, so running is judged by change alone.
wine_assert_running() {
  local first
  first=$(client_hash)
  poll 5 wine_changed_from "$first" || fail "${1:-}: the animation does not run"
}
wine_changed_from() { [[ "$(client_hash)" != "$1" ]]; }

# The picture stays the same for 8 screenshots in a row, which spans many
# 50 ms ticks.
wine_assert_frozen() {
  local previous same=0
  previous=$(client_hash)
  poll 5 e2e_stable_for 8 || fail "${1:-}: the picture keeps changing"
}

# wine_texts: what window-texts.exe reads from inside the session (see
# window_texts.c), in $texts; its locale is the program's.
wine_texts() {
  texts=$(LC_ALL=${LC_ALL:-C.UTF-8} wine "$E2E_WINE_TEXTS" 2>>"$e2e_work/texts.err") ||
    fail "window-texts found no window of the program: $texts"
  texts=${texts//$'\r'/}
}

# The box's window once it is on screen; sets box_window. Its X title is
# whatever the box's caption shows, so it is found by its owner instead.
wine_find_box() {
  local id
  box_window=
  for id in $(xdotool search --onlyvisible --pid "$frelna_pid" 2>/dev/null); do
    [[ "$id" == "$frelna_window" ]] && continue
    xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "$(printf '0x%x$' "$frelna_window")" &&
      box_window=$id
  done
  [[ -n "$box_window" ]]
}
wine_box_gone() { ! wine_find_box; }

wine_no_menu_open() { ! e2e_menu_open; }
