#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-includes.sh [ROOT]
#
# Checks that the program's folders include only what lies at or below them,
# so that no arrow of the include graph runs back up: gfx/ includes nothing of
# platform/, platform/ nothing of the program (app/, scene/, res/), a backend
# nothing of the other backend. ROOT is the source tree, this script's own by
# default. Prints each include that breaks a rule and exits 1; exits 0, quiet,
# when there is none.
#
# Each folder's README.md says the same rules in words; keep them together.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# A folder of sources, then the folders whose headers it may include, or
# single headers (besides the C and C++ standard libraries and the system's
# headers). A folder allows only the headers directly in it: "platform" is
# platform/backend.h and platform/events.h, not platform/user/.
declare -A may_include=(
  [win32]="win32"
  [gfx]="win32 gfx"
  [scene]="win32/windows.h scene"
  [app]="win32/windows.h scene res/resource.h app"
  [res]="res platform/resources"
  [platform]="win32 gfx platform platform/resources platform/terminal"
  [platform/terminal]="platform/terminal"
  [platform/kernel]="win32 platform/kernel platform/terminal"
  [platform/resources]="win32 platform/kernel platform/resources platform/terminal"
  [platform/user]="win32 gfx platform platform/kernel platform/resources platform/user platform/terminal"
  [platform/headless]="win32 gfx platform platform/resources platform/user platform/headless platform/terminal"
  [platform/gtk]="win32 gfx platform platform/resources platform/user platform/gtk platform/terminal"
  [platform/web]="win32 gfx platform platform/resources platform/user platform/web platform/terminal"
  [platform/windows]="win32/windows.h platform/windows"
)
checked_tops="win32 gfx scene app res platform"

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

for top in $checked_tops; do
  [[ -d $top ]] || fail "$top/: no such folder in $root"
done
# shellcheck disable=SC2086
files=$({ find $checked_tops -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) 2>/dev/null || true; } | sort)
for file in $files; do
  folder=${file%/*}
  if [[ -z ${may_include[$folder]-} ]]; then
    fail "$file: $folder/ has no include rule: add one to scripts/check-includes.sh"
  fi
done

# shellcheck disable=SC2086
while IFS=: read -r file line text; do
  folder=${file%/*}
  allowed=${may_include[$folder]-}
  [[ -n $allowed ]] || continue
  if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
    header=${BASH_REMATCH[1]}
    if [[ $header != */* ]]; then
      fail "$file:$line: \"$header\" does not name its folder (write \"layer/file.h\")"
    elif [[ " $allowed " != *" ${header%/*} "* && " $allowed " != *" $header "* ]]; then
      fail "$file:$line: includes \"$header\"; $folder/ may include only: $allowed"
    fi
  elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<windows\.h\> ]]; then
    if [[ $folder != win32 ]]; then
      fail "$file:$line: includes <windows.h>; only win32/ does, for the Windows build"
    fi
  elif [[ $text =~ ^[[:space:]]*#[[:space:]]*if && ($folder == app || $folder == scene) ]]; then
    fail "$file:$line: $folder/ is portable Win32 code with no conditional compilation"
  fi
done < <(grep -n -H -E '^[[:space:]]*#[[:space:]]*(include|if)' $files /dev/null || true)

if ((failures > 0)); then
  echo "check-includes: $failures problem(s) with the layering" >&2
  exit 1
fi
