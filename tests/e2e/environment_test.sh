#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the environment gives the program that GTK cannot take: each row names
# a setting, what the program must do with it, and the one line it must say.
#   scale rows:  a GDK_SCALE (or GDK_DPI_SCALE) on a 2048x1536 screen, where
#                640x480 fits up to 3 times: the window's size, and the line
#                (none when the value is honoured); the program keeps running.
#   limit rows:  a ulimit: exit status 1 and a line naming the limit, or (for
#                a limit that is enough) a window.
#   screen rows: the screen's depth: exit status 1 and a line naming the
#                depth and visual, or (depth 16) the picture as drawn.
#   environment_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
program=$1

# The one line of stderr, or "" when stderr is empty; fails on more lines.
stderr_line() {
  local lines
  lines=$(wc -l <"$e2e_work/frelna.err")
  ((lines <= 1)) || fail "$1: stderr is $lines lines: $(cat -v "$e2e_work/frelna.err")"
  cat "$e2e_work/frelna.err"
}

# scale_row VARIABLE VALUE SIZE LINE: launched with VARIABLE=VALUE, the
# window's content is SIZE and stderr is LINE (after "frelna: ").
scale_row() {
  local what line
  what="$1=$(printf %q "$2")"
  env "$1=$2" "$program" >"$e2e_work/frelna.out" 2>"$e2e_work/frelna.err" &
  frelna_pid=$!
  e2e_pids+=("$frelna_pid")
  poll 20 e2e_find_window || fail "$what: no window appeared ($(cat -v "$e2e_work/frelna.err"))"
  poll 10 e2e_has_size "$frelna_window" "$3" ||
    fail "$what: content is $(window_size "$frelna_window"), not $3"
  line=$(stderr_line "$what")
  [[ "$line" == "${4:+frelna: $4}" ]] || fail "$what: stderr is '$(cat -v <<<"$line")', not '$4'"
  kill -0 "$frelna_pid" 2>/dev/null || fail "$what: the program did not keep running"
  kill "$frelna_pid"
  wait "$frelna_pid" 2>/dev/null || true
}

# refused_row WHAT LINE-PATTERN COMMAND...: COMMAND (which runs the program)
# exits 1 within 20 s with one line on stderr that matches LINE-PATTERN.
refused_row() {
  local what=$1 pattern=$2 status=0 line
  shift 2
  timeout 20 "$@" >"$e2e_work/frelna.out" 2>"$e2e_work/frelna.err" || status=$?
  [[ "$status" == 1 ]] || fail "$what: exit status $status ($(cat -v "$e2e_work/frelna.err"))"
  line=$(stderr_line "$what")
  [[ "$line" =~ ^frelna:\ $pattern$ ]] || fail "$what: stderr is '$(cat -v <<<"$line")'"
  [[ ! -s "$e2e_work/frelna.out" ]] || fail "$what: wrote to stdout"
}

# "${limited[@]}" FLAG VALUE: the program under ulimit -FLAG VALUE.
limited=(bash -c 'ulimit -"$1" "$2" && exec "$3"' limit)

# next_desktop SCREEN: the last desktop stopped, a new one with this screen.
next_desktop() {
  e2e_stop_desktop
  rm -rf "$XDG_RUNTIME_DIR"
  E2E_SCREEN=$1 e2e_start_desktop
}

E2E_SCREEN=2048x1536x24 e2e_start_desktop
refused_scale="is not a whole number from 1 to 3 (the largest at which this screen shows 640x480 whole); running at scale 1"
scale_row GDK_SCALE 2 1280x960 ""
scale_row GDK_SCALE 3 1920x1440 ""
scale_row GDK_SCALE "" 640x480 ""
for value in -1 -2 64 2147483648 0 1.5 abc 4; do
  scale_row GDK_SCALE "$value" 640x480 "GDK_SCALE='$value' $refused_scale"
done
scale_row GDK_SCALE $'2\e[31m\n' 640x480 "GDK_SCALE='2\\x1B[31m\\n' $refused_scale"
scale_row GDK_DPI_SCALE 2 640x480 ""
for value in 0 -1 100 nan 1e10; do
  scale_row GDK_DPI_SCALE "$value" 640x480 \
    "GDK_DPI_SCALE='$value' is not a number above 0 and at most 4; text is shown at its usual size"
done

for limit in 5 6 20; do
  refused_row "ulimit -n $limit" "too few file descriptors: ulimit -n is $limit and leaves [0-9]+ free, GTK needs 32 \(raise ulimit -n\)" \
    "${limited[@]}" n "$limit" "$program"
done
for limit in 50000 250000; do
  refused_row "ulimit -v $limit" "too little address space: ulimit -v is $limit KiB, GTK needs 524288 \(raise ulimit -v\)" \
    "${limited[@]}" v "$limit" "$program"
done
# Enough of each: the window comes, and nothing is said.
for limit in "n 64" "v 600000"; do
  # shellcheck disable=SC2086
  "${limited[@]}" $limit "$program" >"$e2e_work/frelna.out" 2>"$e2e_work/frelna.err" &
  frelna_pid=$!
  e2e_pids+=("$frelna_pid")
  poll 20 e2e_find_window || fail "ulimit -$limit: no window appeared ($(cat -v "$e2e_work/frelna.err"))"
  [[ -z "$(stderr_line "ulimit -$limit")" ]] || fail "ulimit -$limit: stderr: $(cat -v "$e2e_work/frelna.err")"
  kill "$frelna_pid"
  wait "$frelna_pid" 2>/dev/null || true
done

next_desktop 1024x768x8
refused_row "depth 8" \
  "display :[0-9]+ shows 8-bit PseudoColor colours; frelna needs TrueColor of depth 15 or more" \
  "$program"

# At depth 16 the window shows in colour, as close as 5-6-5 bits come: more
# than the one black of a screen that shows nothing drawn.
window_colours() {
  local x y
  read -r x y < <(window_origin "$frelna_window")
  colours=$(import -window root -crop "640x480+$x+$y" +repage -format %k info:- 2>/dev/null)
  ((colours >= 3))
}
next_desktop 1024x768x16
e2e_launch "$program"
poll 10 window_colours || fail "depth 16: the window shows ${colours:-no} colours"
[[ -z "$(stderr_line "depth 16")" ]] || fail "depth 16: stderr: $(cat -v "$e2e_work/frelna.err")"
