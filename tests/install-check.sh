#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and checks that the programs, their data, the
# desktop entry and the icon land where the desktop and the programs look for them.
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/cadenzo-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/cadenzo bin/cadenzo-cli libexec/cadenzo/cadenzo-cli-sound share/applications/cadenzo.desktop \
         share/icons/hicolor/scalable/apps/cadenzo.svg share/cadenzo/help/index.html \
         share/cadenzo/Silence/hdr.wav; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
# The whole user guide: every page, its style sheet and its pictures.
source=$(cd "$(dirname "$0")/.." && pwd)
for f in "$source"/help/*.html "$source"/help/*.css "$source"/help/pictures/*.png; do
  name=${f#"$source/help/"}
  cmp -s "$f" "$prefix/share/cadenzo/help/$name" || { echo "guide file not installed: $name" >&2; exit 1; }
done
[ -x "$prefix/bin/cadenzo" ] && [ -x "$prefix/bin/cadenzo-cli" ]
grep -q '^Exec=cadenzo$' "$prefix/share/applications/cadenzo.desktop"
grep -q '^Icon=cadenzo$' "$prefix/share/applications/cadenzo.desktop"
# The icon is a picture the desktop can draw at any size.
rsvg-convert -w 16 -h 16 "$prefix/share/icons/hicolor/scalable/apps/cadenzo.svg" >/dev/null
"$prefix/bin/cadenzo-cli" --help >/dev/null
# The sound commands run in a program of their own, found from the installed cadenzo-cli.
"$prefix/bin/cadenzo-cli" devices --help | grep devices >/dev/null
