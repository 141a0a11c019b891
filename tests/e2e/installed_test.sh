#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package, installed as a user installs it: apt-get puts every
# file where it belongs, the desktop finds the entry and the icon by the
# application id, the installed /usr/bin/frelna opens its window (caption
# Фрельна, WM_CLASS the id) and shows the animation that the installed
# frelna-frames composes, and apt-get remove takes every file away again.
# Run by scripts/test.sh, not by ctest: it installs into the system, so it
# needs root or sudo, and it takes a lock so that two runs never overlap.
#   E2E_BARRIER=BUILD/tests/e2e/x11-barrier installed_test.sh PACKAGE.deb
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../desktop/installed_files.sh"
deb=$(realpath "$1")

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! sudo -n true 2>/dev/null; then
    echo "SKIP: installing a package needs root or sudo without a password"
    exit 0
  fi
  sudo=(sudo -n)
fi
apt_get() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@"
}
installed() { dpkg-query -W -f='${Status}' frelna 2>/dev/null | grep -q 'install ok installed'; }

# One run at a time on this machine: a lock on dpkg's database directory,
# which every run shares and which needs no file of its own (dpkg's own
# locks are of another kind and do not meet this one).
exec 9</var/lib/dpkg
flock 9
installed && fail "a frelna package is installed already: remove it first (apt-get remove frelna)"
trap 'e2e_cleanup; installed && apt_get remove frelna >/dev/null 2>&1' EXIT

version=$(dpkg-deb -f "$deb" Version)
desktop_entries=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep '^\./usr/share/applications/.*\.desktop$')
[[ $(wc -l <<<"$desktop_entries") == 1 ]] || fail "the package has not one desktop entry: $desktop_entries"
id=$(basename "$desktop_entries" .desktop)
[[ "$id" =~ ^[a-z][a-z0-9]*(\.[A-Za-z][A-Za-z0-9_]*){2,}$ ]] || fail "'$id' is no reverse-DNS id"

apt_get install "$deb" >"$e2e_work/apt-install.log" 2>&1 ||
  fail "apt-get install failed: $(cat "$e2e_work/apt-install.log")"
installed || fail "apt-get install left frelna not installed"

files=$(dpkg -L frelna | while read -r path; do if [[ ! -d "$path" ]]; then echo "$path"; fi; done |
  LC_ALL=C sort)
expected=$({
  installed_files_expected "$id" .gz | sed 's|^|/usr/|'
  printf '%s\n' /usr/share/doc/frelna/changelog.gz /usr/share/doc/frelna/copyright
} | LC_ALL=C sort)
[[ "$files" == "$expected" ]] ||
  fail "the package's files differ from the expected ones:$(diff <(echo "$expected") <(echo "$files"))"
check_installed_files /usr "$id" "$version" .gz
copyright=/usr/share/doc/frelna/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "$copyright is not in the machine-readable format"
grep -qx 'License: Expat' "$copyright" && grep -qF 'Permission is hereby granted, free of charge' "$copyright" ||
  fail "$copyright does not carry the MIT (Expat) licence"

e2e_start_desktop
# What the desktop itself looks up: the entry by its id, the icon by its name.
found=$(/usr/bin/python3 - "$id" <<'EOF'
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gio, Gtk
app_id = sys.argv[1]
entry = Gio.DesktopAppInfo.new(app_id + ".desktop")
theme = Gtk.IconTheme.get_default()
icon = theme.lookup_icon(app_id, 48, 0)
symbolic = theme.lookup_icon(app_id + "-symbolic", 16, 0)
print(entry.get_filename() if entry else "-", entry.get_executable() if entry else "-",
      icon.get_filename() if icon else "-", symbolic.get_filename() if symbolic else "-")
EOF
)
[[ "$found" == "/usr/share/applications/$id.desktop frelna /usr/share/icons/hicolor/48x48/apps/$id.png /usr/share/icons/hicolor/symbolic/apps/$id-symbolic.svg" ]] ||
  fail "the desktop does not find the entry and the icon of $id: $found"

e2e_launch /usr/bin/frelna
xprop -id "$frelna_window" _NET_WM_NAME | grep -q '= "Фрельна"$' || fail "caption is not Фрельна"
class=$(xprop -id "$frelna_window" WM_CLASS)
[[ "$class" == "WM_CLASS(STRING) = \"$id\", \"$id\"" ]] || fail "WM_CLASS is not $id twice: $class"
e2e_find_client_area
e2e_load_frames /usr/bin/frelna-frames
assert_running "the installed frelna"
kill "$frelna_pid"
e2e_wait_exit "$frelna_pid" 10

apt_get remove frelna >"$e2e_work/apt-remove.log" 2>&1 ||
  fail "apt-get remove failed: $(cat "$e2e_work/apt-remove.log")"
installed && fail "frelna is still installed after apt-get remove"
left=$(for path in $expected /usr/share/doc/frelna; do if [[ -e "$path" ]]; then echo "$path"; fi; done)
[[ -z "$left" ]] || fail "apt-get remove left: $left"
echo "installed, checked and removed $deb"
