#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `cmake --install` honours the prefix and DESTDIR: it puts the programs, the
# desktop entry, the icons, the metainfo and the manual pages under
# DESTDIR/PREFIX and nothing else anywhere (no test, benchmark or probe
# binaries), and what it installs passes the checks of installed_files.sh.
#   install_test.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
source "$(dirname "$0")/installed_files.sh"
build=$1 id=$2 version=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/frelna-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

prefix=/opt/frelna-test
DESTDIR=$work/root cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"

outside=$(cd "$work/root" && find . -path "./${prefix#/}" -prune -o ! -type d -print)
[[ -z "$outside" ]] || fail "installed outside DESTDIR/PREFIX: $outside"
installed=$(cd "$work/root$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
expected=$({
  installed_files_expected "$id" ""
  echo share/doc/frelna/LICENSE
} | LC_ALL=C sort)
[[ "$installed" == "$expected" ]] ||
  fail "installed files differ from the expected ones:$(diff <(echo "$expected") <(echo "$installed"))"

check_installed_files "$work/root$prefix" "$id" "$version" ""
cmp -s "$work/root$prefix/share/doc/frelna/LICENSE" "$(dirname "$0")/../../LICENSE" ||
  fail "share/doc/frelna/LICENSE is not the project's LICENSE"
echo "cmake --install: $(wc -l <<<"$installed") files under DESTDIR$prefix, all checked"
