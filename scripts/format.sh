#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Formats the C and C++ sources with the project's .clang-format, using
# Debian 12's clang-format 14 (another version may lay some lines out
# differently). --check changes nothing and fails, naming the files, when a
# source is not formatted.
#   scripts/format.sh [--check]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

format=$(command -v clang-format-14 || command -v clang-format || true)
[[ -n "$format" ]] || { echo "format.sh: clang-format 14 is not installed" >&2; exit 2; }

mapfile -t sources < <(git ls-files -- '*.c' '*.cpp' '*.h')
if [[ "${1:-}" == "--check" ]]; then
  report=$("$format" --dry-run -Werror "${sources[@]}" 2>&1) && exit 0
  grep -oE '^[^ :][^:]*:[0-9]+:[0-9]+: (error|warning)' <<<"$report" | cut -d: -f1 | sort -u |
    sed 's/^/not formatted: /' >&2
  echo "format.sh: scripts/format.sh formats them" >&2
  exit 1
else
  [[ $# -eq 0 ]] || { echo "usage: scripts/format.sh [--check]" >&2; exit 2; }
  "$format" -i "${sources[@]}"
fi
