#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that building, running and testing frelna
# need. Does nothing when they are all present; uses sudo when not root.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config clang-format
  libgtk-3-dev libcairo2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev strace
  binutils-mingw-w64-i686 g++-mingw-w64-i686
  xvfb openbox weston xdotool x11-utils x11-xserver-utils imagemagick
  fonts-dejavu-core fontconfig
  dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
  gir1.2-gdkpixbuf-2.0 librsvg2-common
  desktop-file-utils appstream man-db gettext locales
  dpkg-dev file lintian
  # The Windows build's tests run it under Wine's 32-bit loader.
  wine wine32:i386
  # ru_RU.UTF-8, which a Wine test makes for itself, from these sources.
  locales
  # The page: built with Emscripten, tested in headless Chromium through
  # Selenium.
  emscripten chromium chromium-driver python3-selenium
)
# gettext compiles the translations, with appstream's rules for the metainfo.
runtime=(cmake ninja-build g++ pkg-config libgtk-3-dev libcairo2-dev libpng-dev
         binutils-mingw-w64-i686 fonts-dejavu-core fontconfig gettext appstream)
case "${1:-}" in
  --runtime-only) packages=("${runtime[@]}") ;;
  # scripts/package.sh: the build, and the tools CPack's DEB generator runs.
  --package) packages=("${runtime[@]}" dpkg-dev file) ;;
  # scripts/build-windows.sh: the cross compiler alone.
  --windows) packages=(cmake ninja-build binutils-mingw-w64-i686 g++-mingw-w64-i686) ;;
  # scripts/build-web.sh and web.sh: Emscripten, windres for the resources,
  # Python for the server.
  --web) packages=(cmake ninja-build binutils-mingw-w64-i686 emscripten python3) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "frelna: installing Debian packages: ${missing[*]}" >&2
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "frelna: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Packages of another architecture (wine32:i386) need it added to dpkg first.
for p in "${missing[@]}"; do
  [[ "$p" == *:* ]] || continue
  arch=${p#*:}
  if [[ "$arch" != "$(dpkg --print-architecture)" ]] &&
    ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    echo "frelna: adding the $arch architecture to dpkg" >&2
    "${sudo[@]}" dpkg --add-architecture "$arch"
  fi
done
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
