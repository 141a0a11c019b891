#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test: the unit tests, the end-to-end tests
# (under their own Xvfb and openbox), the unit tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, the program through a session under them and
# LeakSanitizer, a Clang build with its unit tests, the 32-bit Windows build
# with its checks, a smoke run of the benchmarks, and the Debian package:
# built, checked by lintian, installed, run and removed. Every build here
# treats compiler warnings as errors. Installs missing Debian 12 packages
# first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

step() { printf '\n== %s\n' "$*"; }

step "dependencies"
"$root/scripts/install-deps.sh"

step "format (clang-format 14, the project's .clang-format)"
"$root/scripts/format.sh" --check

# Each build is a preset of CMakePresets.json, in its own folder.
step "build (preset dev)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"

step "tests"
# The Windows build's tests (label wine) run once that build is made, below.
ctest --preset dev -j "$jobs" --label-exclude 'wine|web'

step "tests under AddressSanitizer and UndefinedBehaviorSanitizer; the program under them and LeakSanitizer"
# One sanitized build serves both: the unit tests, and the GTK program through
# a scripted session of keys, clicks, menus and the About box that fails on any
# error or leak at exit (label sanitize).
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" --label-exclude sanitize
ctest --preset asan -L sanitize --no-tests=error

# The GCC builds above are checked again with the other compiler, optimised as
# a release is; the end-to-end tests already ran on the program built with GCC.
step "Clang build and unit tests (preset clang)"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"
ctest --preset clang -j "$jobs"

step "32-bit Windows build"
"$root/scripts/build-windows.sh" -DFRELNA_WARNINGS_AS_ERRORS=ON
"$root/scripts/check-windows-exe.sh" "$root/build-windows/frelna.exe"

step "the Windows build's end-to-end tests under Wine"
# The first build's tests (label wine) drive build-windows/frelna.exe under
# Wine, Xvfb and openbox; they take turns on one Wine prefix.
cmake -S "$root" -B "$root/build" -DFRELNA_WINDOWS_BUILD_DIR="$root/build-windows" >/dev/null
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -L wine --no-tests=error
# What the picture comparison measured.
grep -h 'differing px' "$root/build/Testing/Temporary/LastTest.log" || true

step "the page: built with Emscripten, tested in headless Chromium"
"$root/scripts/build-web.sh" >/dev/null
# The first build's tests (label web) serve build-web/ on 127.0.0.1 and drive
# the page through Selenium, each case in its own browser.
cmake -S "$root" -B "$root/build" -DFRELNA_WEB_BUILD_DIR="$root/build-web" >/dev/null
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" -L web --no-tests=error

step "Debian package: built, checked by lintian, installed, run and removed"
deb=$("$root/scripts/package.sh")
lintian --fail-on error,warning "$deb"
E2E_BARRIER="$root/build/tests/e2e/x11-barrier" bash "$root/tests/e2e/installed_test.sh" "$deb"

step "benchmark smoke run (no timings asserted)"
"$root/build/bench/frelna-bench" --benchmark_min_time=0.01 --benchmark_repetitions=1 >/dev/null

printf '\nall tests passed\n'
