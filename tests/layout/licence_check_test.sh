#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# licence_check_test.sh SOURCE_DIR
#
# scripts/check-licence-lines.sh must refuse a source file without its
# licence line: each case below writes one file into a small tree whose
# files all carry it and expects the check to fail naming that file, or,
# for the allowed cases, to pass. The small tree must pass first, and each
# case starts from it, so that each failure is the written file's doing.
set -euo pipefail
check="$1/scripts/check-licence-lines.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/src" "$work/tree/build-dev"
  printf '// SPDX-License-Identifier: MIT\nint f();\n' >"$work/tree/src/f.h"
  printf '#!/bin/sh\n# SPDX-License-Identifier: MIT\necho hi\n' >"$work/tree/run.sh"
  printf '# SPDX-License-Identifier: MIT\nproject(x)\n' >"$work/tree/CMakeLists.txt"
  printf 'int generated;\n' >"$work/tree/build-dev/generated.cpp" # a build folder's
}

fresh_tree
if ! "$check" "$work/tree" 2>"$work/err"; then
  echo "FAIL: the small tree does not pass:" >&2
  cat "$work/err" >&2
  exit 1
fi

failures=0
# expected outcome | file | its text (printf format)
cases=(
  'refused|src/a.cpp|int a;\n'
  'refused|src/a.c|/* SPDX-License-Identifier: MIT */\nint a;\n'
  'refused|src/b.h|// The header.\n// SPDX-License-Identifier: MIT\n'
  'refused|x.py|// SPDX-License-Identifier: MIT\n'
  'refused|t.sh|echo\n# SPDX-License-Identifier: MIT\n'
  'refused|lib/CMakeLists.txt|add_library(l l.cpp)\n'
  'refused|cmake/w.cmake|set(A 1)\n'
  'refused|res/app.rc|#include "res/resource.h"\n'
  'refused|res/Grid.pm|package Grid;\n'
  'refused|t2.sh|#!/bin/sh\necho\n# SPDX-License-Identifier: MIT\n'
  'passes|y.py|#!/usr/bin/env python3\n# SPDX-License-Identifier: MIT\n'
  'passes|src/c.cpp|// SPDX-License-Identifier: MIT\nint c;\n'
  'passes|notes.txt|plain text\n'
  'passes|README.md|# A title\n'
)
for case in "${cases[@]}"; do
  IFS='|' read -r expected file text <<<"$case"
  fresh_tree
  mkdir -p "$work/tree/$(dirname "$file")"
  # shellcheck disable=SC2059
  printf "$text" >"$work/tree/$file"
  if "$check" "$work/tree" 2>"$work/err"; then outcome=passes; else outcome=refused; fi
  if [[ $outcome != "$expected" ]]; then
    echo "FAIL: $file ($text): $outcome, expected $expected" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  elif [[ $outcome == refused ]] && ! grep -q "^$file:" "$work/err"; then
    echo "FAIL: $file refused without being named:" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "all ${#cases[@]} cases as expected"
