#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Wine prefix that the tests of the Windows build share, one after the
# other (they hold one lock): made once per run, since a fresh prefix takes
# Wine many seconds to set up, and removed at the end.
#   wine_prefix.sh create DIR | remove DIR
set -euo pipefail
[[ $# == 2 && ($1 == create || $1 == remove) ]] || { echo "usage: $0 create|remove DIR" >&2; exit 2; }
dir=$2
# Wine's setup writes menu entries and file associations into a home of its
# own, not the user's.
home=$dir.home
export HOME=$home WINEPREFIX=$dir
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Whatever a test left running in it ends first.
if [[ -d "$dir" ]]; then
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$dir"
fi
rm -rf "$home"
[[ $1 == remove ]] && exit 0

source "$(dirname "$0")/../../scripts/lib/poll.sh"
mkdir -p "$home"
start=$(now_ms)
# A 32-bit prefix, as the program is; no display, so nothing is shown.
WINEARCH=win32 DISPLAY= LC_ALL=C.UTF-8 wineboot --init >"$dir.log" 2>&1 ||
  { echo "FAIL: wineboot: $(tail -n5 "$dir.log")" >&2; exit 1; }
wineserver -w
[[ -f "$dir/system.reg" ]] || { echo "FAIL: wineboot made no prefix in $dir" >&2; exit 1; }
rm -f "$dir.log"
echo "wine prefix made in $(($(now_ms) - start)) ms: $dir"
