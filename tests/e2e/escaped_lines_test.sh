#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every line frelna and frelna-frames write on stderr stays one line whatever
# it quotes: an argument, a path or the environment's display names holding
# an escape sequence, a newline or bytes that are not UTF-8 come out spelt
# out (\x1B, \n, \xFF, \u009B), so that the terminal is neither recoloured
# nor given a second line. Each row: the program, its environment, its
# arguments, and the exit status and whole stderr it must give. The last
# case loses the display under the running program, whose name holds
# control characters too. Both programs also give one version.
#   escaped_lines_test.sh FRELNA FRELNA_FRAMES
source "$(dirname "$0")/lib.sh"
frelna=$1
frames=$2

export XDG_RUNTIME_DIR=$e2e_work/run-without-display
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$e2e_work"

misses=0
miss() {
  echo "FAIL: $*" >&2
  misses=$((misses + 1))
}

# says STATUS LINE PROGRAM [VAR=VALUE...] -- ARGS...: the run, with those
# variables set (and no other display), ends within 10 s with STATUS and
# LINE as the whole of its stderr, which holds no control character.
says() {
  local want_status=$1 want=$2 program=$3 environment=() pid status err
  shift 3
  while [[ $1 != -- ]]; do environment+=("$1") && shift; done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY GDK_BACKEND=x11 "${environment[@]}" "$program" "$@" \
    >/dev/null 2>"$e2e_work/err" &
  pid=$!
  e2e_pids+=("$pid")
  poll 10 e2e_gone "$pid" || { miss "${*@Q}: still running after 10 s" && return; }
  status=0
  wait "$pid" || status=$?
  err=$(cat "$e2e_work/err")
  local what="${program##*/} ${environment[*]@Q} ${*@Q}"
  if ((status != want_status)); then
    miss "$what: exit status $status, not $want_status ($err)"
  elif [[ $(wc -l <"$e2e_work/err") -ne 1 ]] || LC_ALL=C grep -q $'[\x01-\x1F\x7F]' <<<"$err"; then
    miss "$what: stderr is not one line free of control characters: ${err@Q}"
  elif [[ $err != "$want" ]]; then
    miss "$what: stderr is '$err', not '$want'"
  fi
}

# frelna: its command line, then the displays it could not open.
says 2 "frelna: unknown option '--x\\x1B[31mRED\\n2' (try --help)" "$frelna" -- $'--x\e[31mRED\n2'
says 2 "frelna: unexpected argument '\\xFF\\u009B\\xC0\\xAF' (try --help)" "$frelna" -- $'\xff\xc2\x9b\xc0\xaf'
says 2 "frelna: unexpected argument 'a\\tb\\\\n Фрельна' (try --help)" "$frelna" -- -- $'a\tb\\n Фрельна'
says 2 "frelna: unexpected argument '\\r' (try --help)" "$frelna" -- --version $'\r'
says 1 "frelna: cannot open display \\x1B]0;title\\x07:99" "$frelna" DISPLAY=$'\e]0;title\a:99' --
says 1 "frelna: cannot open display :9\\n9" "$frelna" -- $'--display=:9\n9'
says 1 "frelna: cannot open display \\x1B[2J" "$frelna" -- --display $'\e[2J'
says 1 "frelna: cannot open Wayland display w\\x1B[1m\\xFE" "$frelna" GDK_BACKEND=wayland WAYLAND_DISPLAY=$'w\e[1m\xfe' --
says 1 "frelna: cannot open a display for GDK_BACKEND=x11\\n" "$frelna" GDK_BACKEND=$'x11\n' --

# frelna-frames: its command line and the paths it cannot write.
says 2 "frelna-frames: unknown option '--x\\x1B[31mRED\\n2' (try --help)" "$frames" -- $'--x\e[31mRED\n2'
says 2 "frelna-frames: cannot write 'missing/a\\nb\\x1B[31m.png': No such file or directory" \
  "$frames" -- --sheet $'missing/a\nb\e[31m.png'
says 2 "frelna-frames: cannot create directory 'missing\\x7F/\\u0085': its parent 'missing\\x7F' does not exist" \
  "$frames" -- --count 1 --out $'missing\x7f/\xc2\x85'
says 2 "frelna-frames: --count must be a whole number from 1 to 10000, not '\\x1B[H\\x1B[2J'" \
  "$frames" -- --count=$'\e[H\e[2J' --out x

# Both programs give the version of the same project.
frelna_version=$("$frelna" --version) || miss "frelna --version failed"
frames_version=$("$frames" --version) || miss "frelna-frames --version failed"
[[ ${frelna_version#frelna } == "${frames_version#frelna-frames }" && $frelna_version == "frelna "[0-9]* ]] ||
  miss "frelna --version says '$frelna_version', frelna-frames --version '$frames_version'"

# The display lost under the running program: Xlib takes "unix/HOST:N" for
# the local display N whatever HOST says, so its name can hold an escape and
# a newline and still be opened.
e2e_start_desktop
number=${DISPLAY#:}
DISPLAY=$'unix/\e[31m\n:'"$number" "$frelna" >"$e2e_work/frelna.out" 2>"$e2e_work/frelna.err" &
frelna_pid=$!
e2e_pids+=("$frelna_pid")
poll 20 e2e_find_window || fail "no window appeared on unix/...:$number: $(cat "$e2e_work/frelna.err")"
kill "$xvfb_pid"
e2e_wait_exit "$frelna_pid" 20
want="frelna: lost the connection to the display unix/\\x1B[31m\\n:$number"
err=$(cat "$e2e_work/frelna.err")
[[ $exit_status == 1 && $err == "$want" ]] ||
  miss "lost display: exit status $exit_status, stderr ${err@Q}, not '$want'"

((misses == 0)) || fail "$misses of the checks above failed"
echo "escaped_lines_test: all passed"
