#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-licence-lines.sh [ROOT]
#
# Checks that every source file says its licence in its first line, or in
# its second after a #! line: "SPDX-License-Identifier: MIT" in the file's
# own comment syntax. Sources are C and C++ (.c, .cpp, .h), shell, Python,
# Perl (.sh, .py, .pl, .pm), resource scripts (.rc) and CMake
# (CMakeLists.txt, .cmake). ROOT is the source tree, this script's own by
# default; in a git checkout the tracked files are checked, elsewhere every
# file outside .git and the build folders (build*). Prints each file that
# lacks the line and exits 1; exits 0, quiet, when none does.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

if git rev-parse --show-toplevel >/dev/null 2>&1 &&
  [[ $(git rev-parse --show-toplevel) == "$(pwd -P)" ]]; then
  mapfile -t files < <(git ls-files)
else
  mapfile -t files < <(find . \( -name .git -o -name 'build*' \) -prune -o -type f -print |
    sed 's|^\./||' | sort)
fi

missing=0
for file in "${files[@]}"; do
  case $file in
    *.c | *.cpp | *.h | *.rc) tag='// SPDX-License-Identifier: MIT' ;;
    *.sh | *.py | *.pl | *.pm | *.cmake | CMakeLists.txt | */CMakeLists.txt)
      tag='# SPDX-License-Identifier: MIT' ;;
    *) continue ;;
  esac
  [[ -f $file ]] || continue # deleted but not yet committed
  first=$(head -n 1 -- "$file")
  second=$(head -n 2 -- "$file" | tail -n +2)
  if [[ $first != "$tag" && ! ($first == '#!'* && $second == "$tag") ]]; then
    echo "$file: its first line (second after #!) is not '$tag'" >&2
    missing=$((missing + 1))
  fi
done

if ((missing > 0)); then
  echo "check-licence-lines: $missing file(s) without the licence line" >&2
  exit 1
fi
