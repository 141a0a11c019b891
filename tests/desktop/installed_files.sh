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
      "share/icons/hicolor/symbolic/apps/$id-symbolic.svg" "share/man/ru/man1/frelna.1$man" \
      share/locale/ru/LC_MESSAGES/frelna.mo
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
  check_man_page "$prefix/share/man/ru/man1/frelna.1$man" frelna "$version" "frelna - голова"
  check_icon_files "$prefix/share/icons/hicolor" "$id"
  check_languages "$prefix/bin/frelna" "$prefix/share" "$id"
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
  for key in Type Name Exec Icon StartupWMClass Categories StartupNotify X-GNOME-SingleWindow; do
    case $key in
      StartupNotify | X-GNOME-SingleWindow) want=true ;;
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
  grep -qE "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\">" "$file" ||
    fail "$file: no release $version with its date"
  grep -qE '^      <description>' "$file" || fail "$file: the release has no description"
  grep -qE '<developer_name>[^<]+</developer_name>' "$file" || fail "$file: no developer"
}

# check_man_page FILE NAME VERSION [WHATIS]: renders without a warning, has a
# NAME section for NAME (that starts with WHATIS when given), and carries the
# version.
check_man_page() {
  local file=$1 name=$2 version=$3 whatis=${4:-} warnings source
  [[ -f "$file" ]] || fail "no manual page $file"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null) ||
    fail "man cannot render $file: $warnings"
  [[ -z "$warnings" ]] || fail "$file: man warns: $warnings"
  lexgrog "$file" | grep -qF ": \"$name - " || fail "$file: no NAME section for $name"
  [[ -z "$whatis" ]] || lexgrog "$file" | grep -qF ": \"$whatis" ||
    fail "$file: its NAME section is not '$whatis...': $(lexgrog "$file")"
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

# A Russian locale for the checks: the system's, or one made with localedef
# (Debian's locales package) in a directory of its own, which LOCPATH names.
# Sets russian=(env VARIABLE=VALUE...), and russian_dir to the directory
# made for it ("" for none), which the caller removes.
russian_locale() {
  russian_dir=
  if locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
    russian=(env LC_ALL=ru_RU.UTF-8)
    return
  fi
  russian_dir=$(mktemp -d "${TMPDIR:-/tmp}/frelna-locale.XXXXXX")
  localedef -i ru_RU -f UTF-8 "$russian_dir/ru_RU.UTF-8" 2>/dev/null ||
    [[ -f "$russian_dir/ru_RU.UTF-8/LC_CTYPE" ]] || fail "localedef cannot make ru_RU.UTF-8"
  russian=(env LOCPATH="$russian_dir" LC_ALL=ru_RU.UTF-8)
}

# check_languages FRELNA SHARE APP_ID: what frelna says around itself is in
# Russian under a Russian locale and in English under any other; the desktop
# entry is found by its Russian keywords, and the metainfo has its Russian
# summary.
check_languages() {
  local frelna=$1 share=$2 id=$3 out status line found
  local russian=() russian_dir
  russian_locale
  check_both_languages "$frelna" "$share" "$id"
  local checked=$?
  [[ -z "$russian_dir" ]] || rm -rf "$russian_dir"
  return "$checked"
}

check_both_languages() {
  local frelna=$1 share=$2 id=$3 out status line found environment
  local english_help russian_help
  english_help=$(env LC_ALL=C "$frelna" --help) || fail "frelna --help failed under C"
  [[ "$english_help" == "usage: frelna "* && "$english_help" == *"Exit status:"* ]] ||
    fail "frelna --help under C is not the English help: $english_help"
  for environment in "LC_ALL=C.UTF-8" "LANG=C.UTF-8 LANGUAGE=" "LC_ALL=C LANGUAGE=ru"; do
    # shellcheck disable=SC2086
    out=$(env -u LC_ALL -u LANG -u LANGUAGE $environment "$frelna" --help)
    [[ "$out" == "$english_help" ]] || fail "frelna --help under $environment is not in English"
  done
  russian_help=$("${russian[@]}" "$frelna" --help) || fail "frelna --help failed under ru_RU.UTF-8"
  [[ "$russian_help" == "использование: frelna "* && "$russian_help" == *"Код возврата:"* &&
     "$russian_help" == *"--help-gtk"* ]] ||
    fail "frelna --help under ru_RU.UTF-8 is not the Russian help: $russian_help"
  [[ "$("${russian[@]}" "$frelna" -h)" == "$russian_help" ]] || fail "-h is not --help in Russian"
  while IFS= read -r line; do
    ((${#line} <= 79)) || fail "a line of the Russian help is ${#line} columns: $line"
  done < <(LC_ALL=C.UTF-8 printf '%s\n' "$russian_help")
  [[ "$("${russian[@]}" LANG=ru_RU.UTF-8 "$frelna" --version)" == "$(LC_ALL=C "$frelna" --version)" ]] ||
    fail "--version differs between the languages"
  status=0
  out=$("${russian[@]}" "$frelna" --bogus 2>&1) || status=$?
  [[ $status == 2 && "$out" == "frelna: неизвестный параметр «--bogus» (см. --help)" ]] ||
    fail "a bad option under ru_RU.UTF-8: status $status, '$out'"
  status=0
  out=$(env LC_ALL=C "$frelna" --bogus 2>&1) || status=$?
  [[ $status == 2 && "$out" == "frelna: unknown option '--bogus' (try --help)" ]] ||
    fail "a bad option under C: status $status, '$out'"

  # The lines about the environment: the template translated, what came
  # from outside still escaped inside it. Neither needs a display: the
  # limits are looked at before one is opened, GDK_DPI_SCALE before GTK is
  # given it (then no display opens, with a line of its own).
  status=0
  out=$(ulimit -n 6 && exec "${russian[@]}" "$frelna" 2>&1) || status=$?
  [[ $status == 1 && "$out" == "frelna: слишком мало файловых дескрипторов: ulimit -n равен 6, "* ]] ||
    fail "too few descriptors under ru_RU.UTF-8: status $status, '$out'"
  status=0
  out=$(ulimit -n 6 && exec env LC_ALL=C "$frelna" 2>&1) || status=$?
  [[ $status == 1 && "$out" == "frelna: too few file descriptors: ulimit -n is 6 and leaves "* ]] ||
    fail "too few descriptors under C: status $status, '$out'"
  status=0
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY GDK_BACKEND=x11 GDK_DPI_SCALE=$'9\e[31m' \
    "${russian[@]}" "$frelna" 2>&1) || status=$?
  [[ $status == 1 && "$out" == "frelna: GDK_DPI_SCALE='9\x1B[31m' — не число больше 0 и не больше 4; текст показывается обычного размера"$'\n'"frelna: не удаётся открыть дисплей (none)" ]] ||
    fail "a bad GDK_DPI_SCALE with no display under ru_RU.UTF-8: status $status, '$out'"

  # What a desktop's search finds, in each language.
  found=$("${russian[@]}" XDG_DATA_DIRS="$share" XDG_DATA_HOME=/nonexistent /usr/bin/python3 -c '
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
for word in sys.argv[1:]:
    print(word, " ".join(sorted(i for group in Gio.DesktopAppInfo.search(word) for i in group)))
' заяц кролик)
  [[ "$found" == "заяц $id.desktop"$'\n'"кролик $id.desktop" ]] ||
    fail "the Russian keywords do not find $id: $found"
  grep -qE '<summary xml:lang="ru">[^<]+</summary>' "$share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo has no Russian summary"
  grep -qE '<p xml:lang="ru">' "$share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo has no Russian description"
}
