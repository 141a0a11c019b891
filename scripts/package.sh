#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package build-package/frelna_<version>_<arch>.deb: a
# Release build with Debian's own compiler and linker flags (hardening),
# laid out under /usr, its dependencies worked out from the binaries by
# dpkg-shlibdeps. Prints the package's path last.
#   scripts/package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-package
"$root/scripts/install-deps.sh" --package

umask 022  # the package's directories and files get their modes from it
flag() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# Given on every configure, not only the first: CMake keeps what it was
# given in its cache. It reads no CPPFLAGS: they go with the compilers'.
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$(flag CFLAGS) $(flag CPPFLAGS)" -DCMAKE_CXX_FLAGS="$(flag CXXFLAGS) $(flag CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flag LDFLAGS)" \
  -DFRELNA_DEBIAN_PACKAGE=ON -DFRELNA_WARNINGS_AS_ERRORS=OFF \
  -DFRELNA_BUILD_TESTS=OFF -DFRELNA_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" >&2  # stdout carries only the package's path
rm -f "$out"/frelna_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
deb=("$out"/frelna_*.deb)
[[ ${#deb[@]} == 1 && -f "${deb[0]}" ]] || { echo "package.sh: cpack wrote no package" >&2; exit 1; }
echo "${deb[0]}"
