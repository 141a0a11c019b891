#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line. --help and --version write their text on stdout and exit
# with status 0: without a display, with one, and while another copy runs.
# An unknown option or a stray argument is refused in one line on stderr with
# status 2, before any window or display. GTK's own options reach GTK: the
# window opens on the display that --display names, whatever DISPLAY says,
# and --name and --class name it (WM_CLASS).
#   command_line_test.sh FRELNA VERSION
source "$(dirname "$0")/lib.sh"
frelna=$1
version=$2
environment=()            # what `env` changes for each run
stdout=$e2e_work/out      # where each run writes its stdout

# run WHAT ARGS...: runs frelna to its end, which must come within 10 s;
# sets status and leaves its output in $stdout and $e2e_work/err.
run() {
  local what=$1 pid
  shift
  env "${environment[@]}" "$frelna" "$@" >"$stdout" 2>"$e2e_work/err" &
  pid=$!
  e2e_pids+=("$pid")
  poll 10 e2e_gone "$pid" || fail "$what: frelna $*: still running after 10 s"
  status=0
  wait "$pid" || status=$?
}

# answers WHERE: --help and --version, and the same help wherever it is asked.
answers() {
  run "$1" --version
  [[ "$status" == 0 ]] || fail "$1: --version: exit status $status: $(cat "$e2e_work/err")"
  printf 'frelna %s\n' "$version" | cmp -s - "$e2e_work/out" ||
    fail "$1: --version wrote '$(cat "$e2e_work/out")', not 'frelna $version'"
  [[ ! -s "$e2e_work/err" ]] || fail "$1: --version wrote on stderr: $(cat "$e2e_work/err")"

  run "$1" --help
  [[ "$status" == 0 ]] || fail "$1: --help: exit status $status: $(cat "$e2e_work/err")"
  [[ "$(head -c 14 "$e2e_work/out")" == "usage: frelna " ]] || fail "$1: --help wrote no usage line"
  for wanted in --version 'Exit status' F10; do
    grep -qF -- "$wanted" "$e2e_work/out" || fail "$1: --help does not mention $wanted"
  done
  [[ ! -s "$e2e_work/err" ]] || fail "$1: --help wrote on stderr: $(cat "$e2e_work/err")"
  if [[ -n "${help_text:-}" ]]; then
    [[ "$(cat "$e2e_work/out")" == "$help_text" ]] || fail "$1: --help wrote another text"
  fi
  help_text=$(cat "$e2e_work/out")
}

# refuses WHERE NAMED ARGS...: exit status 2, nothing on stdout, and one line
# on stderr that names NAMED.
refuses() {
  local where=$1 named=$2
  shift 2
  run "$where" "$@"
  [[ "$status" == 2 ]] || fail "$where: frelna $*: exit status $status, not 2"
  [[ ! -s "$e2e_work/out" ]] || fail "$where: frelna $*: wrote on stdout"
  [[ "$(wc -l <"$e2e_work/err")" == 1 ]] ||
    fail "$where: frelna $*: stderr is not one line: $(cat "$e2e_work/err")"
  grep -q "^frelna: .*$named" "$e2e_work/err" ||
    fail "$where: frelna $*: stderr does not name $named: $(cat "$e2e_work/err")"
}

refusals() {
  refuses "$1" "unknown option '--bogus'" --bogus
  refuses "$1" "unexpected argument 'stray'" stray
  refuses "$1" "unexpected argument 'stray'" --version stray
  refuses "$1" "--display" --display  # GTK's own, without its value
  refuses "$1" "unexpected argument '--help'" -- --help
}

# Without a display: DISPLAY unset, then naming no server.
export XDG_RUNTIME_DIR=$e2e_work/run-without-display
mkdir -m 700 "$XDG_RUNTIME_DIR"
for no_display in "-u DISPLAY" "DISPLAY=:none.0"; do
  read -ra environment <<<"-u WAYLAND_DISPLAY $no_display GDK_BACKEND=x11"
  answers "$no_display"
  refusals "$no_display"
done

# Help and version that cannot be written are a failure, told on stderr.
stdout=/dev/full
for option in --help --version; do
  run "a full disk" "$option"
  [[ "$status" == 2 ]] || fail "$option >/dev/full: exit status $status, not 2"
  [[ "$(wc -l <"$e2e_work/err")" == 1 ]] || fail "$option >/dev/full: stderr: $(cat "$e2e_work/err")"
done
stdout=$e2e_work/out

# With a display and no other copy: a refused command line ends at once (with
# a window, the program would keep running).
e2e_start_desktop
environment=()
answers "with a display"
refusals "with a display"

# --display reaches GTK: the window opens on this test's display with DISPLAY
# unset, then with DISPLAY naming no server (--display NAME, in two words, and
# --name and --class beside it).
e2e_launch_with() {
  env "$@" >"$e2e_work/frelna.out" 2>"$e2e_work/frelna.err" &
  frelna_pid=$!
  e2e_pids+=("$frelna_pid")
  poll 20 e2e_find_window ||
    fail "env $*: no window on $DISPLAY: $(cat "$e2e_work/frelna.err")"
}
e2e_launch_with -u DISPLAY "$frelna" "--display=$DISPLAY"
kill "$frelna_pid"
e2e_wait_exit "$frelna_pid" 10
e2e_launch_with DISPLAY=:none.0 "$frelna" --name frelna-test --display "$DISPLAY" --class=Test
class=$(xprop -id "$frelna_window" WM_CLASS)
[[ "$class" == 'WM_CLASS(STRING) = "frelna-test", "Test"' ]] ||
  fail "--name frelna-test --class=Test: the window has $class"

# While that copy runs, a second one still answers and refuses (it does not
# just end as a second copy does).
answers "while another copy runs"
refusals "while another copy runs"
kill -0 "$frelna_pid" || fail "the first copy ended"
