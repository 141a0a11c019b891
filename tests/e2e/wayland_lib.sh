# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared by the tests that run the program on Wayland, under a private weston:
# source lib.sh first, then this file. The program runs with no DISPLAY, with
# its client side of the protocol logged (WAYLAND_DEBUG=client) to a file the
# checks read. Screenshots come from weston itself (its screenshooter), or
# from the X server when weston runs nested in one.
#   usage: source lib.sh; source wayland_lib.sh; wl_start_weston headless
#          wl_launch "$frelna"

# weston is the one thing these tests need that the X ones do not: without it
# they are skipped (77, the SKIP_RETURN_CODE CMake gives them).
wl_require_weston() {
  if ! command -v weston >/dev/null || ! command -v weston-screenshooter >/dev/null ||
    ! command -v weston-debug >/dev/null; then
    echo "SKIP: weston is not installed" >&2
    exit 77
  fi
}

# A private X server for a nested weston and for xdotool; no window manager.
# The program itself never sees its DISPLAY. As for the X tests' desktops, a
# server that reports a display another test's server won does not count
# (lib.sh: e2e_start_desktop). The screen is 32 rows taller than weston's
# window (1024x768, at its top left corner), so that the pointer can wait
# outside it (wl_pointer_outside).
wl_start_x_server() {
  E2E_SCREEN=1024x800x24 e2e_start_with_tries "private X server" e2e_try_server
}

wl_socket=frelna-e2e
# Where the pointer waits: on the X screen below weston's window. weston's
# nested backend follows the X pointer by relative motion, clamped to its
# output, so an offset, once there, would stay. A pointer that enters the
# window from outside is put where the X server says it is (wl_pointer_to).
wl_pointer_outside=(2 790)
# Where weston keeps its own pointer meanwhile (the last place it saw), and
# draws it: near its output's bottom left corner, which the program's
# windows never reach (weston places each whole on the output, its shadow
# included, and the shadow takes no input).
wl_pointer_corner=(2 765)

# wl_start_weston headless|x11: a private weston on its own runtime directory
# (mode 0700; the program's single-instance lock lives there too) with a black
# background, no panel and no on-screen keyboard, so that screenshots hold
# nothing but the program's windows. headless: weston's own memory output,
# with no input devices at all. x11: weston as a window of a private Xvfb
# (which must be running, DISPLAY set), taking the keyboard and pointer
# xdotool drives there.
wl_start_weston() {
  export XDG_RUNTIME_DIR=$e2e_work/run HOME=$e2e_work/home
  export XDG_CONFIG_HOME=$e2e_work/config XDG_CACHE_HOME=$e2e_work/cache
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$e2e_work/shots"
  [[ -d "$XDG_RUNTIME_DIR" ]] || mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY
  # No animations either: a window is where it goes, as it is, once drawn.
  # No key repeat: a key held down until a menu is up (see wl_popups_since)
  # would otherwise repeat on a loaded machine, and move on to the next menu.
  cat >"$e2e_work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
animation=none
close-animation=none
startup-animation=none
focus-animation=none
[input-method]
path=
[keyboard]
repeat-rate=0
EOF
  # --debug exposes the screenshooter, which weston grants no client otherwise,
  # and its scene graph (where it has put each window: wl_window_origin).
  local options=(--socket="$wl_socket" --idle-time=0 --use-pixman --debug --width=1024 --height=768
    --config="$e2e_work/weston.ini" --log="$e2e_work/weston.log")
  wl_mode=$1
  case $1 in
    headless) env -u DISPLAY weston --backend=headless-backend.so "${options[@]}" >/dev/null 2>&1 & ;;
    x11) weston --backend=x11-backend.so "${options[@]}" >/dev/null 2>&1 & ;;
  esac
  e2e_pids+=($!)
  poll 20 test -S "$XDG_RUNTIME_DIR/$wl_socket" || fail "weston did not start: $(tail -5 "$e2e_work/weston.log")"
  if [[ $1 == x11 ]]; then
    poll 20 wl_find_weston_window || fail "weston opened no X window"
    # Keys go to the X focus, which is weston's window wherever the pointer
    # is; the pointer waits outside it, by way of weston's corner.
    xdotool windowfocus --sync "$weston_window" mousemove "${wl_pointer_corner[@]}" \
      mousemove "${wl_pointer_outside[@]}"
  fi
}
wl_find_weston_window() {
  weston_window=$(xdotool search --class 'Weston Compositor' 2>/dev/null | head -n1)
  [[ -n "$weston_window" ]]
}

# wl_launch PROGRAM: starts it on weston with its protocol log in
# $e2e_work/protocol.log; sets frelna_pid, and the protocol ids of its main
# window (see wl_find_toplevel) once it has asked for its title.
wl_launch() {
  : >"$e2e_work/protocol.log"  # emptied here: the log of an earlier copy must not be read
  env -u DISPLAY GDK_BACKEND=wayland WAYLAND_DISPLAY="$wl_socket" WAYLAND_DEBUG=client "$1" \
    >"$e2e_work/frelna.out" 2>>"$e2e_work/protocol.log" &
  frelna_pid=$!
  e2e_pids+=("$frelna_pid")
  poll 20 wl_find_toplevel 'Фрельна' || fail "no xdg_toplevel titled Фрельна: $(tail -5 "$e2e_work/protocol.log")"
}

# wl_find_toplevel TITLE: the surface and toplevel whose title was set to
# TITLE, as the log names them at that moment (ids are reused once freed);
# sets wl_surface, wl_xdg_surface and wl_toplevel (numbers).
wl_find_toplevel() {
  local ids
  ids=$(awk -v title="set_title(\"$1\")" '
    / -> xdg_wm_base@[0-9]+\.get_xdg_surface\(/ {
      match($0, /xdg_surface@[0-9]+/); xdg = substr($0, RSTART + 12, RLENGTH - 12)
      match($0, /wl_surface@[0-9]+\)/); surface_of[xdg] = substr($0, RSTART + 11, RLENGTH - 12)
    }
    / -> xdg_surface@[0-9]+\.get_toplevel\(/ {
      match($0, /xdg_surface@[0-9]+/); xdg = substr($0, RSTART + 12, RLENGTH - 12)
      match($0, /xdg_toplevel@[0-9]+\)/); top = substr($0, RSTART + 13, RLENGTH - 14)
      surface_of_top[top] = surface_of[xdg]; xdg_of_top[top] = xdg
    }
    / -> xdg_toplevel@[0-9]+\.set_title\(/ && index($0, title) {
      match($0, /xdg_toplevel@[0-9]+/); top = substr($0, RSTART + 13, RLENGTH - 13)
      print surface_of_top[top], xdg_of_top[top], top; exit
    }' "$e2e_work/protocol.log")
  [[ -n "$ids" ]] || return 1
  read -r wl_surface wl_xdg_surface wl_toplevel <<<"$ids"
}

# The last arguments the program gave a request of its main window's
# toplevel or xdg_surface, e.g. wl_toplevel_request set_min_size -> "640, 517".
wl_toplevel_request() { wl_last_request "xdg_toplevel@$wl_toplevel.$1"; }
wl_xdg_surface_request() { wl_last_request "xdg_surface@$wl_xdg_surface.$1"; }
wl_last_request() {
  grep -F -- "-> $1(" "$e2e_work/protocol.log" | tail -n1 | sed 's/.*(\(.*\))$/\1/'
}

# wl_frames_since LINE COUNT: the main window's surface has, after line LINE
# of the protocol log, COUNT commits that each attach a new buffer and damage
# it: frames the program presented.
wl_frames_since() {
  local frames
  frames=$(tail -n +"$(($1 + 1))" "$e2e_work/protocol.log" | awk -v s="wl_surface@$wl_surface." '
    index($0, "-> " s "attach(") && !index($0, "attach(nil") { attached = 1 }
    index($0, "-> " s "damage") { damaged = 1 }
    index($0, "-> " s "commit()") { if (attached && damaged) frames++; attached = damaged = 0 }
    END { print frames + 0 }')
  presented_frames=$frames
  ((frames >= $2))
}

wl_log_lines() { wc -l <"$e2e_work/protocol.log"; }

# A screenshot of weston's output into FILE. Headless: from weston's
# screenshooter, which names its file itself (by the second) in the directory
# it runs in. Nested: from the X server, where weston's output is at the
# screen's top left corner.
wl_screenshot() {
  if [[ $wl_mode == x11 ]]; then
    import -window root "$1" 2>/dev/null
    return
  fi
  local dir=$e2e_work/shots
  rm -f "$dir"/*.png
  (cd "$dir" && WAYLAND_DISPLAY="$wl_socket" weston-screenshooter >/dev/null 2>&1) || return 1
  local shot=("$dir"/*.png)
  [[ -f "${shot[0]}" ]] && mv "${shot[0]}" "$1"
}

# The client area on screen: the rectangle of the client background
# (192,192,192) found in horizontal runs of at least 101 pixels, which only
# the client area has on the black desktop. Sets client_x, client_y,
# client_w, client_h; fails while there is none, or while it is not yet the
# window's 640 pixels wide (the window's first frames may still be coming).
wl_find_client_area() {
  wl_screenshot "$e2e_work/shot.png" && wl_client_area_in "$e2e_work/shot.png" && ((client_w == 640))
}
wl_no_client_area() {
  wl_screenshot "$e2e_work/shot.png" && ! wl_client_area_in "$e2e_work/shot.png"
}
wl_client_area_in() {
  local box
  box=$(convert "$1" -fill black +opaque '#C0C0C0' -fill white -opaque '#C0C0C0' \
    -morphology Open Rectangle:101x1 -format '%@' info: 2>/dev/null)
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  client_w=${BASH_REMATCH[1]} client_h=${BASH_REMATCH[2]}
  client_x=${BASH_REMATCH[3]} client_y=${BASH_REMATCH[4]}
  ((client_w > 101))
}

# lib.sh's frame checks (current_frame, assert_running) read the client area
# through this: its region, less the masked rectangle. Nested, the X server
# crops it (much faster than a whole screenshot).
wl_mask=()
client_hash() {
  local geometry="${region[2]}x${region[3]}+$((client_x + region[0]))+$((client_y + region[1]))"
  if [[ $wl_mode == x11 ]]; then
    import -window root -crop "$geometry" +repage miff:- | convert - "${wl_mask[@]}" -depth 8 rgb:- |
      md5sum | cut -d' ' -f1
    return
  fi
  wl_screenshot "$e2e_work/hash.png" || return 1
  convert "$e2e_work/hash.png" -crop "$geometry" +repage "${wl_mask[@]}" -depth 8 rgb:- |
    md5sum | cut -d' ' -f1
}

# lib.sh's assert_frozen, with room for the slower screenshots: the picture
# stays one frame for 8 screenshots in a row.
wl_assert_frozen() {
  poll 20 e2e_shows_a_frame || fail "$1: the client area shows none of the 20 frames"
  local previous same=0
  previous=$(client_hash)
  poll 30 e2e_stable_for 8 || fail "$1: the picture keeps changing"
}

# wl_mask_box FRAMES_DIR: masks out of the frame checks whatever covers the
# client area now (a box, with the shadow GTK draws around it): every pixel
# of a colour no frame has, and the rectangle around them all. Call it once
# the cover is on screen; fails while there is none.
wl_mask_box() {
  local palette=() colour cover
  for colour in $(convert "$1"/frame-*.png -append -unique-colors -depth 8 txt:- |
    awk 'NR > 1 {print $3}'); do
    palette+=(-opaque "$colour")
  done
  wl_screenshot "$e2e_work/cover.png" || return 1
  cover=$(convert "$e2e_work/cover.png" -crop "${client_w}x${client_h}+${client_x}+${client_y}" +repage \
    -fill black "${palette[@]}" -fill white +opaque black -format '%@' info: 2>/dev/null)
  [[ "$cover" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  ((w > 0 && h > 0)) || return 1  # all in the frames' colours: nothing covers it yet
  wl_mask=(-fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
  region=(0 0 "$client_w" "$client_h")
  local i
  for i in $(seq 0 19); do
    frame_hashes[i]=$(convert "$(printf '%s/frame-%03d.png' "$1" "$i")" \
      -crop "${client_w}x${client_h}+0+0" +repage "${wl_mask[@]}" -depth 8 rgb:- | md5sum | cut -d' ' -f1)
  done
}
wl_unmask() {
  wl_mask=()
  e2e_use_region 0 0 "$client_w" "$client_h"
}

# wl_popups_since LINE COUNT: the program has made COUNT popups (menus) after
# line LINE of its protocol log, and the last one is on screen: weston has
# configured it, so it has taken the popup's keyboard grab too (requests are
# handled in order), and the program has drawn it.
# Warning: weston grants a popup's grab only if no key or button event came
# after the one whose serial the popup gives: hold a key that opens a menu
# down until this holds.
wl_popups_since() {
  tail -n +"$(($1 + 1))" "$e2e_work/protocol.log" | awk -v want="$2" '
    / -> xdg_wm_base@[0-9]+\.get_xdg_surface\(/ {
      match($0, /xdg_surface@[0-9]+/); id = substr($0, RSTART, RLENGTH)
      match($0, /wl_surface@[0-9]+\)/); surface[id] = substr($0, RSTART, RLENGTH - 1)
    }
    / -> xdg_surface@[0-9]+\.get_popup\(/ {
      popups++; configured = drawn = 0
      match($0, /xdg_surface@[0-9]+/); xdg = substr($0, RSTART, RLENGTH)
      match($0, /xdg_popup@[0-9]+/); popup = substr($0, RSTART, RLENGTH)
    }
    popups >= want && index($0, "] " popup ".configure(") { configured = 1 }
    popups >= want && index($0, "] " popup ".popup_done(") { configured = 0 }
    popups >= want && index($0, "-> " surface[xdg] ".attach(wl_buffer") { drawn = 1 }
    END { exit !(popups >= want && configured && drawn) }'
}

# wl_view_position MATCH: the position line of the first view in weston's
# scene graph whose heading contains MATCH, as weston prints it:
# "(x0, y0) -> (x1, y1)" in its output's coordinates. Empty when there is
# none.
wl_view_position() {
  WAYLAND_DISPLAY="$wl_socket" timeout 10 weston-debug scene-graph 2>/dev/null |
    awk -v match_="$1" '
      /^\tView / { ours = index($0, match_) > 0 }
      ours && /^\t\tposition: / { sub(/^\t\tposition: /, ""); print; exit }' || true
}

# Where weston has put the main window's surface (its shadow included), in
# weston's output, which fills its X window: the position of the view of the
# program's surface in weston's own scene graph. Sets view_x, view_y; fails
# while weston shows no such view.
wl_window_origin() {
  local at
  at=$(wl_view_position "PID $frelna_pid, surface ID $wl_surface,")
  [[ -n "$at" ]] || return 1
  read -r view_x view_y < <(awk '{ gsub(/[(),]/, " "); print int($1), int($2) }' <<<"$at")
}
# The same twice in a row.
wl_window_settled() {
  wl_window_origin || return 1
  local x=$view_x y=$view_y
  wl_window_origin && ((view_x == x && view_y == y))
}

# wl_pointer_to X Y: moves the pointer to the point X, Y of the main window's
# surface and returns once the program has been told that the pointer is
# there. The surface's place on screen comes from weston itself, read again
# for each try, never from a screenshot, which may be older. Each try starts
# from outside weston's window, so that the move enters it: an X crossing
# event carries the pointer's place, and weston puts its own pointer there,
# whatever motion it saw or clamped before. Sets pointer_problem.
wl_pointer_to() {
  local try
  for try in 1 2 3; do
    poll 10 wl_window_settled || { pointer_problem="weston shows the window nowhere"; return 1; }
    xdotool mousemove "${wl_pointer_outside[@]}" mousemove --window "$weston_window" \
      $((view_x + $1)) $((view_y + $2))
    poll 5 wl_pointer_at "$1" "$2" && return 0
    pointer_problem="moved to $((view_x + $1)),$((view_y + $2)) for the window at $view_x,$view_y;"
    pointer_problem+=" the X pointer is at $(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2);"
    pointer_problem+=" weston's window is $(xdotool getwindowgeometry "$weston_window" 2>/dev/null |
      tr -s ' \n' ' ');"
    pointer_problem+=" the program was last told: $(wl_last_pointer_event); weston draws the"
    pointer_problem+=" pointer at $(wl_weston_cursor)"
    echo "wl_pointer_to, try $try: $pointer_problem" >&2
  done
  return 1
}

# wl_pointer_at X Y: the program's last pointer events put the pointer over
# its main window's surface, at X, Y: an enter there and no leave since, and
# the last enter or motion at that point.
wl_pointer_at() {
  awk -v surface="wl_surface@$wl_surface," -v want="$1 $2" '
    function at(n, a) { n = split($0, a, ", "); return int(a[n - 1]) " " int(a[n]) }
    /\] wl_pointer@[0-9]+\.enter\(/ { inside = index($0, surface) > 0; where = at() }
    /\] wl_pointer@[0-9]+\.leave\(/ { inside = 0 }
    /\] wl_pointer@[0-9]+\.motion\(/ { where = at() }
    END { exit !(inside && where == want) }' "$e2e_work/protocol.log"
}
# Where weston draws the pointer's image (the pointer less the image's hot
# spot): to tell, when the pointer does not arrive, whether weston's pointer
# went where the X server's did.
wl_weston_cursor() {
  local at
  at=$(wl_view_position "role wl_pointer-cursor,")
  echo "${at:-no place}"
}
wl_last_pointer_event() {
  local event
  event=$(grep -E '\] wl_pointer@[0-9]+\.(enter|leave|motion)\(' "$e2e_work/protocol.log" | tail -n1 |
    sed 's/^\[[^]]*\] //') || true
  echo "${event:-no pointer event}"
}
