#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Extracts the translatable texts (po/POTFILES lists their sources) into
# po/frelna.pot and merges it into every translation of po/LINGUAS, which
# then shows what is new or changed (fuzzy) for a translator.
#   po/update.sh
set -euo pipefail
po=$(cd "$(dirname "$0")" && pwd)
cd "$po/.."
mapfile -t sources < <(grep -v '^#' "$po/POTFILES")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
code=() desktop=() metainfo=()
for source in "${sources[@]}"; do
  case $source in
    *.desktop.in) desktop+=("$source") ;;
    *.metainfo.xml.in) metainfo+=("$source") ;;
    *) code+=("$source") ;;
  esac
done
common=(--from-code=UTF-8 --package-name=frelna --add-location=file)
xgettext "${common[@]}" -L C++ -kgettext -kN_ -kTranslated:1 -o "$work/code.pot" "${code[@]}"
xgettext "${common[@]}" -L Desktop -o "$work/desktop.pot" "${desktop[@]}"
xgettext "${common[@]}" --its=/usr/share/gettext/its/metainfo.its -o "$work/metainfo.pot" "${metainfo[@]}"
msgcat --use-first "$work/code.pot" "$work/desktop.pot" "$work/metainfo.pot" -o "$po/frelna.pot"
for language in $(cat "$po/LINGUAS"); do
  if [[ -f "$po/$language.po" ]]; then
    msgmerge --quiet --update --backup=none --add-location=file "$po/$language.po" "$po/frelna.pot"
  else
    msginit --no-translator --locale="$language" -i "$po/frelna.pot" -o "$po/$language.po"
  fi
done
