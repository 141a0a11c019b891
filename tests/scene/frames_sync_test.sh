#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# frelna-frames puts what it writes on disk before it says it is done: its
# system calls, traced, show every file synced before it is renamed to its
# name, and every directory that got a name (and the parent of the one it
# made) synced after the last of them. So after a crash a name holds either
# nothing or a whole file, and after exit status 0 all of them are on disk.
#   usage: frames_sync_test.sh FRELNA_FRAMES (exits 77, skipped, without strace)
source "$(dirname "$0")/frames_test_lib.sh"

if ! command -v strace >/dev/null || ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "strace missing or not allowed to trace: skipped"
  exit 77
fi

mkdir "$work/sheets"
# LeakSanitizer cannot run under a tracer; the other tests look for leaks.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -y -o "$work/trace" -e trace=mkdir,mkdirat,fsync,fdatasync,rename,renameat,renameat2 \
  "$tool" --count 70 --out "$work/frames" --sheet "$work/sheets/cycle.png" ||
  fail "the traced run failed"
[[ -e $work/frames/frame-069.png && -e $work/sheets/cycle.png ]] || fail "files missing"

# Reads lines such as
#   123 fsync(3</dir/.frame-000.png.AbC123>) = 0
#   123 rename("/dir/.frame-000.png.AbC123", "/dir/frame-000.png") = 0
#   123 mkdir("/dir/frames", 0777) = 0
# and prints one line per fault.
awk -v frames="$work/frames" -v parent="$work" '
  function dir_of(path) { sub(/\/[^\/]*$/, "", path); return path }
  / = 0$/ && /(fsync|fdatasync)\(/ {
    match($0, /<[^>]*>/)
    path = substr($0, RSTART + 1, RLENGTH - 2)
    synced[path] = NR
  }
  / = 0$/ && /rename(at2?)?\(/ {
    n = split($0, part, "\"")
    from = part[2]; to = part[n - 1]
    if (!(from in synced)) print "renamed before it was synced: " from
    renamed_into[dir_of(to)] = NR
    renames++
  }
  / = 0$/ && /mkdir(at)?\(/ { made = NR }
  END {
    if (renames != 71) print "expected 71 renames, saw " renames
    if (!(frames in renamed_into)) print "no frame renamed into " frames
    for (dir in renamed_into)
      if (!(dir in synced) || synced[dir] < renamed_into[dir])
        print "directory not synced after its last rename: " dir
    if (!made) print "the output directory was not made"
    else if (!(parent in synced) || synced[parent] < made)
      print "the parent of the new directory was not synced after it was made"
  }' "$work/trace" >"$work/faults"
[[ ! -s $work/faults ]] || fail "$(cat "$work/faults")"

echo "frames_sync_test: all passed"
