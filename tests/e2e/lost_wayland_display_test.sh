#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Wayland compositor goes away under the running program: it says which
# display it lost, in one line on stderr, and exits 1. Runs a private headless
# weston for each case; skips (status 77) where weston is not installed.
#   lost_wayland_display_test.sh FRELNA
# E2E_HELD_WRITE: the held-write preload library (held_write.c), which the
# build sets.
#
# Cases:
#   waiting  the compositor ends while the program waits for its next frame
#   writing  the compositor ends just before the program writes to it: GDK
#            is the first to meet the closed connection (it fails to send the
#            frame drawn), which a loaded machine hits only now and then and
#            the held write makes certain
source "$(dirname "$0")/lib.sh"
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
: "${E2E_HELD_WRITE:?the path of the held-write library, which the build sets}"

frelna=$1
socket=frelna-e2e
expected="frelna: lost the connection to the Wayland display $socket"

lose_compositor() {
  local case=$1 dir=$e2e_work/$1
  export XDG_RUNTIME_DIR=$dir/run HOME=$dir/home
  mkdir -p "$HOME" "$dir/hold"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # The protocol log shows when the program has its window up.
  weston --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    --logger-scopes=log,proto --log="$dir/weston.log" >/dev/null 2>&1 &
  weston_pid=$!
  e2e_pids+=("$weston_pid")
  poll 20 test -S "$XDG_RUNTIME_DIR/$socket" || fail "$case: weston did not start"

  local preload=()
  [[ $case == writing ]] && preload=(LD_PRELOAD="$E2E_HELD_WRITE" HELD_WRITE_DIR="$dir/hold")
  env -u DISPLAY WAYLAND_DISPLAY="$socket" GDK_BACKEND=wayland "${preload[@]}" "$frelna" \
    >"$dir/frelna.out" 2>"$dir/frelna.err" &
  frelna_pid=$!
  e2e_pids+=("$frelna_pid")
  poll 20 window_up "$dir/weston.log" || fail "$case: no window appeared: $(cat "$dir/frelna.err")"

  if [[ $case == writing ]]; then
    : >"$dir/hold/arm"
    poll 20 test -e "$dir/hold/held" || fail "$case: the program sent nothing to the compositor"
  fi
  kill "$weston_pid"
  e2e_wait_exit "$frelna_pid" 20
  [[ "$exit_status" == 1 ]] || fail "$case: exit status $exit_status after the compositor went away"
  # GTK itself complains, as it starts, that a compositor without a seat has
  # no keyboard: those lines are not the program's.
  local said
  said=$(grep -v -e '^$' -e 'Gdk-CRITICAL .*gdk_seat_get_keyboard' "$dir/frelna.err" || true)
  [[ "$said" == "$expected" ]] || fail "$case: stderr is not '$expected': $(cat "$dir/frelna.err")"
  [[ ! -s "$dir/frelna.out" ]] || fail "$case: wrote to stdout: $(cat "$dir/frelna.out")"
}

window_up() {
  grep -q 'set_title("Фрельна")' "$1" && grep -q 'ack_configure' "$1"
}

for case in waiting writing; do
  lose_compositor "$case"
done
