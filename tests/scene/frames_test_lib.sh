# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Shared by the frelna-frames tests that look at the files it leaves: each
# sources this file with the tool's path as $1. Waits poll against a
# deadline, never sleep a guessed time.
set -euo pipefail

tool=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/frelna-frames-test.XXXXXX")
work=$(realpath "$work")
tool_pids=()

frames_cleanup() {
  local pid
  for pid in "${tool_pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap frames_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/poll.sh"

# run ARGS...: runs the tool; sets status and err (its stderr).
run() {
  status=0
  "$tool" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  err=$(cat "$work/stderr")
}

# expect_refused WHAT: the last run exited 2 with one line on stderr.
expect_refused() {
  ((status == 2)) || fail "$1: exit status $status, expected 2 (stderr: $err)"
  [[ $(wc -l <"$work/stderr") -eq 1 && $err == "frelna-frames: "* ]] ||
    fail "$1: expected one line on stderr, got '$err'"
}

# is_png FILE WIDTH HEIGHT: FILE starts as an 8-bit RGB PNG of that size.
is_png() {
  local head
  head=$(od -An -tx1 -N26 "$1" 2>/dev/null | tr -d ' \n')
  [[ $head == "89504e470d0a1a0a0000000d49484452$(printf '%08x%08x' "$2" "$3")0802" ]]
}

# hidden_files DIR: the temporary files left in DIR, one a line.
hidden_files() { find "$1" -maxdepth 1 -name '.*' ! -name . ! -name .. -printf '%f\n'; }

# kind PATH: what PATH is, without following a symbolic link, and where the
# link points.
kind() {
  if [[ -L $1 ]]; then
    echo "link to $(readlink "$1")"
  else
    stat -c %F "$1" 2>/dev/null || echo missing
  fi
}
