#!/usr/bin/env bash
# The Wayland compositor goes away under the running program: it says which
# display it lost, in one line on stderr, and exits 1. Runs a private headless
# weston; skips (status 77) where weston is not installed.
#   lost_wayland_display_test.sh FRELNA
source "$(dirname "$0")/lib.sh"
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }

export XDG_RUNTIME_DIR=$e2e_work/run HOME=$e2e_work/home
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=frelna-e2e
# The protocol log shows when the program has its window up.
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
  --logger-scopes=log,proto --log="$e2e_work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
e2e_pids+=("$weston_pid")
poll 20 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start"

env -u DISPLAY WAYLAND_DISPLAY="$socket" GDK_BACKEND=wayland "$1" \
  >"$e2e_work/frelna.out" 2>"$e2e_work/frelna.err" &
frelna_pid=$!
e2e_pids+=("$frelna_pid")
window_up() {
  grep -q 'set_title("Фрельна")' "$e2e_work/weston.log" &&
    grep -q 'ack_configure' "$e2e_work/weston.log"
}
poll 20 window_up || fail "no window appeared: $(cat "$e2e_work/frelna.err")"

kill "$weston_pid"
e2e_wait_exit "$frelna_pid" 20
[[ "$exit_status" == 1 ]] || fail "exit status $exit_status after the compositor went away"
# GTK itself complains, as it starts, that a compositor without a seat has no
# keyboard: those lines are not the program's.
said=$(grep -v -e '^$' -e 'Gdk-CRITICAL .*gdk_seat_get_keyboard' "$e2e_work/frelna.err" || true)
expected="frelna: lost the connection to the Wayland display $socket"
[[ "$said" == "$expected" ]] || fail "stderr is not '$expected': $(cat "$e2e_work/frelna.err")"
[[ ! -s "$e2e_work/frelna.out" ]] || fail "wrote to stdout: $(cat "$e2e_work/frelna.out")"
