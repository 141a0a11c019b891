#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A long storm through the program (tests/app/storm_test.cpp): a million
# events by default, with a fresh random seed unless one is given, run in the
# build under AddressSanitizer and UndefinedBehaviorSanitizer and in the
# optimised build. Each run prints its seed, events per second, resident
# memory at the start and at the end, and the states it reached; a failure
# prints the events that led to it and how to replay it.
#
# Usage: scripts/storm.sh [events [seed]]   (or FRELNA_STORM_EVENTS, FRELNA_STORM_SEED)
# FRELNA_STORM_BUILDS chooses the builds: "asan release" by default.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
events=${1:-${FRELNA_STORM_EVENTS:-1000000}}
seed=${2:-${FRELNA_STORM_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}}
builds=${FRELNA_STORM_BUILDS:-asan release}

configure() {
  case "$1" in
    asan)
      dir="$root/build-asan"
      [ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DFRELNA_SANITIZE=ON -DFRELNA_BUILD_BENCH=OFF -DFRELNA_BUILD_GTK=ON >/dev/null
      ;;
    release)
      dir="$root/build"
      [ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRELNA_BUILD_TESTS=ON >/dev/null
      ;;
    *)
      echo "storm.sh: unknown build '$1' (asan or release)" >&2
      exit 2
      ;;
  esac
}

status=0
for build in $builds; do
  configure "$build"
  cmake --build "$dir" --target app_tests -j "$jobs" >/dev/null
  printf '\n== storm, %s build: %s events, seed %s\n' "$build" "$events" "$seed"
  FRELNA_STORM_EVENTS=$events FRELNA_STORM_SEED=$seed \
    "$dir/tests/app/app_tests" --gtest_filter='StormTest.*' --gtest_brief=1 || status=1
done
exit $status
