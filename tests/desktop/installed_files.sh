# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Checks of an installed frelna, shared by the test of `cmake --install` and
# the test of the Debian package: the files under the prefix, and that the
# desktop entry, the icons, the metainfo and the manual pages carry the
# application id and the version and pass their validators.
#   usage: source installed_files.sh
#          installed_files_expected APP_ID MAN_SUFFIX   (the list, relative to the prefix)
#          check_installed_files PREFIX APP_ID VERSION MAN_SUFFIX
# MAN_SUFFIX is "" for plain manual pages or ".gz" for compressed ones.

declare -F fail >/dev/null || fail() {
  echo "FAIL: $*" >&2
  exit 1
}

installed_icon_sizes=(16 24 32 48 64 128 256)

installed_files_expected() {
  local id=$1 man=$2 size
  {
    printf '%s\n' bin/frelna bin/frelna-frames "share/applications/$id.desktop" \
      "share/metainfo/$id.metainfo.xml" "share/man/man1/frelna.1$man" \
      "share/man/man1/frelna-frames.1$man" "share/icons/hicolor/scalable/apps/$id.svg" \
      "share/icons/hicolor/symbolic/apps/$id-symbolic.svg"
    for size in "${installed_icon_sizes[@]}"; do
      echo "share/icons/hicolor/${size}x$size/apps/$id.png"
    done
  } | LC_ALL=C sort
}

check_installed_files() {
  local prefix=$1 id=$2 version=$3 man=$4
  check_installed_programs "$prefix"
  check_desktop_entry "$prefix/share/applications/$id.desktop" "$id"
  check_metainfo "$prefix/share/metainfo/$id.metainfo.xml" "$id" "$version"
  check_man_page "$prefix/share/man/man1/frelna.1$man" frelna "$version"
  check_man_page "$prefix/share/man/man1/frelna-frames.1$man" frelna-frames "$version"
  check_icon_files "$prefix/share/icons/hicolor" "$id"
}

check_installed_programs() {
  local program
  for program in frelna frelna-frames; do
    [[ -x "$1/bin/$program" ]] || fail "$1/bin/$program is not an executable"
  done
  "$1/bin/frelna-frames" --help | grep -q '^usage: frelna-frames' ||
    fail "the installed frelna-frames does not run"
}

# desktop_key FILE KEY: the value of KEY in the [Desktop Entry] group.
desktop_key() {
  awk -F= -v key="$2" '/^\[/ {group = $0} group == "[Desktop Entry]" && $1 == key {
    sub(/^[^=]*=/, ""); print; exit }' "$1"
}

check_desktop_entry() {
  local file=$1 id=$2 report key want
  [[ -f "$file" ]] || fail "no desktop entry $file"
  report=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate: $report"
  [[ -z "$report" ]] || fail "desktop-file-validate reports: $report"
  for key in Type Name Exec Icon StartupWMClass Categories; do
    case $key in
      Type) want=Application ;;
      Name) want=Фрельна ;;
      Exec) want=frelna ;;
      Icon | StartupWMClass) want=$id ;;
      Categories) want='Game;Amusement;' ;;
    esac
    [[ "$(desktop_key "$file" "$key")" == "$want" ]] ||
      fail "$file: $key is '$(desktop_key "$file" "$key")', not '$want'"
  done
}

check_metainfo() {
  local file=$1 id=$2 version=$3 report
  [[ -f "$file" ]] || fail "no metainfo $file"
  report=$(appstreamcli validate --no-net --no-color "$file" 2>&1) || fail "appstreamcli validate: $report"
  grep -qE '^[EW]:' <<<"$report" && fail "appstreamcli validate reports: $report"
  grep -qF "<id>$id</id>" "$file" || fail "$file: the id is not $id"
  grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$file" ||
    fail "$file: does not launch $id.desktop"
  grep -qF '<content_rating type="oars-1.1"' "$file" || fail "$file: no OARS content rating"
  grep -qF '<project_license>MIT</project_license>' "$file" || fail "$file: no project_license MIT"
  grep -qE "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"/>" "$file" ||
    fail "$file: no release $version with its date"
}

# check_man_page FILE NAME VERSION: renders without a warning, has a NAME
# section for NAME, and carries the version.
check_man_page() {
  local file=$1 name=$2 version=$3 warnings source
  [[ -f "$file" ]] || fail "no manual page $file"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null) ||
    fail "man cannot render $file: $warnings"
  [[ -z "$warnings" ]] || fail "$file: man warns: $warnings"
  lexgrog "$file" | grep -qF ": \"$name - " || fail "$file: no NAME section for $name"
  source=$(if [[ "$file" == *.gz ]]; then zcat "$file"; else cat "$file"; fi)
  grep -q "^\.TH .* \"frelna $version\"" <<<"$source" || fail "$file: .TH does not name frelna $version"
  grep -q '@' <<<"$source" && fail "$file: a placeholder was left unfilled"
  return 0
}

check_icon_files() {
  local dir=$1 id=$2 size
  for size in "${installed_icon_sizes[@]}"; do
    identify -format '%m %wx%h' "$dir/${size}x$size/apps/$id.png" | grep -qx "PNG ${size}x$size" ||
      fail "$dir/${size}x$size/apps/$id.png is not a ${size}x$size PNG"
  done
  grep -q '<svg ' "$dir/scalable/apps/$id.svg" || fail "$dir/scalable/apps/$id.svg is not an SVG"
  grep -q '<svg ' "$dir/symbolic/apps/$id-symbolic.svg" ||
    fail "$dir/symbolic/apps/$id-symbolic.svg is not an SVG"
}
