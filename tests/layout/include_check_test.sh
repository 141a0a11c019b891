#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# include_check_test.sh SOURCE_DIR
#
# scripts/check-includes.sh must refuse an include that runs back up the
# layers: each case below adds one line to a copy of the source tree and
# expects the check to fail and to name the file; the allowed cases expect it
# to pass. The untouched copy must pass first, and each case starts from it,
# so that each failure is the added line's doing.
set -euo pipefail
src=$1
check="$src/scripts/check-includes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh_copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -R "$src/win32" "$src/gfx" "$src/scene" "$src/app" "$src/res" "$src/platform" "$work/tree/"
}

fresh_copy
if ! "$check" "$work/tree" 2>"$work/err"; then
  echo "FAIL: the untouched tree does not pass:" >&2
  cat "$work/err" >&2
  exit 1
fi

failures=0
# expected outcome | file | line added at its end
# clang-format off
cases=(
  'refused|gfx/objects.cpp|#include "platform/user/window_manager.h"'
  'refused|gfx/surface.h|#include "platform/backend.h"'
  'refused|gfx/dc.cpp|#include "objects.h"'
  'refused|win32/types.h|#include "gfx/surface.h"'
  'refused|platform/resources/module.cpp|#include "res/resource.h"'
  'refused|platform/kernel/mutex.cpp|#include "platform/user/test_reset.h"'
  'refused|platform/kernel/codepage.cpp|#include "platform/backend.h"'
  'refused|platform/user/window.cpp|#include "platform/gtk/native_window.h"'
  'refused|platform/user/window.cpp|#include "app/app.h"'
  'refused|platform/gtk/display.cpp|#include "platform/headless/headless.h"'
  'refused|platform/headless/headless_driver.cpp|#include "scene/scene.h"'
  'refused|platform/entry.cpp|#include "platform/user/window_manager.h"'
  'refused|scene/frame.cpp|#include "gfx/surface.h"'
  'refused|scene/frame.cpp|#include "win32/gdi.h"'
  'refused|app/about_box.cpp|#include "res/app_icon.h"'
  'refused|app/window_proc.cpp|#include "platform/resources/resources.h"'
  'refused|app/window_proc.cpp|#include <windows.h>'
  'refused|scene/head.cpp|#ifdef _WIN32'
  'refused|platform/extra/extra.cpp|#include "win32/windows.h"'
  'allowed|platform/user/window.cpp|#include "gfx/surface.h"'
  'allowed|platform/gtk/display.cpp|#include "platform/resources/resources.h"'
  'allowed|app/window_proc.cpp|#include <cstdint>'
)
# clang-format on
for case in "${cases[@]}"; do
  IFS='|' read -r expected file line <<<"$case"
  target="$work/tree/$file"
  if [[ -e $target ]]; then cp "$target" "$work/saved"; fi
  mkdir -p "$(dirname "$target")"
  printf '%s\n' "$line" >>"$target"
  if "$check" "$work/tree" 2>"$work/err"; then outcome=allowed; else outcome=refused; fi
  if [[ -e $work/saved ]]; then mv "$work/saved" "$target"; else fresh_copy; fi
  if [[ $outcome != "$expected" ]]; then
    echo "FAIL: $file + '$line': $outcome, expected $expected" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  elif [[ $outcome == refused ]] && ! grep -q "^$file" "$work/err"; then
    echo "FAIL: $file + '$line': refused without naming $file:" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  fi
done

if ((failures > 0)); then
  echo "$failures of ${#cases[@]} cases failed" >&2
  exit 1
fi
echo "all ${#cases[@]} cases as expected"
