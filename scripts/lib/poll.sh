# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Waiting by polling against a deadline, never by sleeping a guessed time:
# shared by the X session (x_session.sh), and so the end-to-end tests and the
# measurement scripts, and by the frame writer's tests.

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# poll SECONDS COMMAND...: runs COMMAND until it succeeds; fails after SECONDS.
poll() {
  local seconds=$1
  shift
  local deadline=$(($(now_ms) + seconds * 1000))
  until "$@"; do
    (($(now_ms) < deadline)) || return 1
    sleep 0.05
  done
}
