#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the 32-bit Windows program:
#   scripts/check-windows-exe.sh build-windows/frelna.exe [build-windows/res/app.res]
# It must be a 32-bit (pei-i386) executable for the GUI subsystem (2), import
# no DLL but KERNEL32, USER32, GDI32 and msvcrt (and neither CreateWindowExA
# nor DialogBoxParamA, which its Windows layer takes), and carry the resources
# APP_MENU, APP_DIALOG and APP_ICON, and version information that gives the
# project's version (of CMakeLists.txt's project(), or FRELNA_VERSION when set)
# as numbers and as text, with the program's name. Given a .res file, its
# resources must be exactly the executable's; without one, res/app.res beside
# the executable is used when it exists. Prints one line per failure and exits
# non-zero if there is any.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
triple=i686-w64-mingw32
objdump=${OBJDUMP:-$triple-objdump}
windres=${WINDRES:-$triple-windres}

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 FRELNA.EXE [APP.RES]" >&2
  exit 2
fi
exe=$1
res=${2:-}
# By default, the .res that the build beside the executable compiled.
if [[ -z "$res" && -f "$(dirname "$exe")/res/app.res" ]]; then
  res="$(dirname "$exe")/res/app.res"
fi
for tool in "$objdump" "$windres"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool not found (binutils-mingw-w64-i686)" >&2; exit 1; }
done
[[ -f "$exe" ]] || { echo "FAIL: $exe: no such file" >&2; exit 1; }
version=${FRELNA_VERSION:-$(sed -nE 's/^project\(frelna VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")}
[[ "$version" =~ ^[0-9]+(\.[0-9]+){0,3}$ ]] || { echo "FAIL: no version of the project found" >&2; exit 1; }

failures=0
fail() { echo "FAIL: $exe: $*" >&2; failures=$((failures + 1)); }

headers=$("$objdump" -f "$exe" 2>&1) || { echo "FAIL: $exe: objdump cannot read it: $headers" >&2; exit 1; }
grep -q 'file format pei-i386' <<<"$headers" || fail "not a pei-i386 (32-bit PE) file: $(grep -o 'file format.*' <<<"$headers")"
grep -q '^architecture: i386' <<<"$headers" || fail "architecture is not i386"
grep -q 'EXEC_P' <<<"$headers" || fail "not an executable image"

private=$("$objdump" -p "$exe")
subsystem=$(awk '$1 == "Subsystem" { print $2 }' <<<"$private")
[[ "$subsystem" =~ ^0*2$ ]] || fail "subsystem is '${subsystem:-none}', not 2 (Windows GUI)"
grep -qE '^Magic[[:space:]]+010b' <<<"$private" || fail "optional header is not PE32 (magic 010b)"

allowed='^(kernel32|user32|gdi32|msvcrt)\.dll$'
dlls=$(awk '/DLL Name:/ { print $3 }' <<<"$private" | sort -u)
[[ -n "$dlls" ]] || fail "imports no DLL at all"
for dll in $dlls; do
  lower=$(tr '[:upper:]' '[:lower:]' <<<"$dll")
  [[ "$lower" =~ $allowed ]] || fail "imports $dll, which is not KERNEL32, USER32, GDI32 or msvcrt"
done

# The program's own layer (platform/windows/) takes its calls of these two, so
# that its texts show whatever the system's code page: imported, they would
# go to USER32 directly.
for function in CreateWindowExA DialogBoxParamA; do
  awk '$3 == name' name="$function" <<<"$private" | grep -q . &&
    fail "imports $function itself: the Windows layer's texts.cpp is not linked in"
done

# windres reads the resources of the executable (or of a .res file) and
# writes them as a resource script with one '"NAME" TYPE' line per resource.
# The memory flags of a .res (MOVEABLE, PURE, ...) have no place in a PE file
# and are dropped before comparing.
decompile() {
  "$windres" "$@" -O rc | sed -E 's/ (MOVEABLE|FIXED|PURE|IMPURE|PRELOAD|LOADONCALL|DISCARDABLE)\b//g'
}
script=$(decompile -i "$exe" 2>&1) || { fail "no readable resources: $script"; script=; }
for wanted in 'APP_MENU MENU' 'APP_DIALOG DIALOG' 'APP_ICON 14'; do
  name=${wanted% *} type=${wanted#* }
  grep -q "^\"$name\" $type\b" <<<"$script" || fail "resource $name (type $type) is missing"
done
# The version information: the four numbers (missing ones 0) of the file and
# of the product, the same as text, and the program's name: "Фрельна" as
# windres writes it (UTF-16 escapes), or "frelna".
IFS=. read -ra parts <<<"$version.0.0.0"
numbers="${parts[0]}, ${parts[1]}, ${parts[2]}, ${parts[3]}"
grep -q '^1 VERSIONINFO$' <<<"$script" || fail "no version information (1 VERSIONINFO)"
for field in FILEVERSION PRODUCTVERSION; do
  grep -qxF " $field $numbers" <<<"$script" ||
    fail "$field is '$(sed -n "s/^ $field //p" <<<"$script")', not '$numbers'"
done
for value in FileVersion ProductVersion; do
  grep -qF "VALUE \"$value\", \"$version\"" <<<"$script" || fail "$value is not \"$version\""
done
grep -qE 'VALUE "ProductName", (L"\\x0424\\x0440\\x0435\\x043b\\x044c\\x043d\\x0430"|"frelna")$' <<<"$script" ||
  fail "ProductName is not Фрельна or frelna"
grep -qE 'VALUE "FileDescription", L?"[^"]' <<<"$script" || fail "no FileDescription"

if [[ -n "$res" ]]; then
  expected=$(decompile -J res -i "$res" 2>&1) || fail "cannot read $res: $expected"
  [[ "$expected" == "$script" ]] || fail "its resources differ from those of $res"
fi

if [[ $failures -ne 0 ]]; then
  echo "$exe: $failures check(s) failed" >&2
  exit 1
fi
echo "$exe: pei-i386 GUI executable; imports $(tr '\n' ' ' <<<"$dlls"); resources APP_MENU APP_DIALOG APP_ICON; version $version"
