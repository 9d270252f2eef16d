#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and checks that the programs, their data, the
# desktop entry and the icon land where the desktop and the programs look for them.
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/cadenzo-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/cadenzo bin/cadenzo-cli libexec/cadenzo/cadenzo-cli-sound share/applications/org.cadenzo.cadenzo.desktop \
         share/metainfo/org.cadenzo.cadenzo.metainfo.xml share/icons/hicolor/scalable/apps/cadenzo.svg \
         share/icons/hicolor/16x16/apps/cadenzo.png share/icons/hicolor/256x256/apps/cadenzo.png \
         share/man/man1/cadenzo.1.gz share/man/man1/cadenzo-cli.1.gz share/bash-completion/completions/cadenzo-cli share/cadenzo/help/index.html \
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
grep -q '^Exec=cadenzo %F$' "$prefix/share/applications/org.cadenzo.cadenzo.desktop"
grep -q '^Icon=cadenzo$' "$prefix/share/applications/org.cadenzo.cadenzo.desktop"
# The icon is a picture the desktop can draw at any size.
rsvg-convert -w 16 -h 16 "$prefix/share/icons/hicolor/scalable/apps/cadenzo.svg" >/dev/null
"$prefix/bin/cadenzo-cli" --help >/dev/null
# The icon's renderings have the sizes their folders name.
for size in 16 24 32 48 64 128 256; do
  [ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/cadenzo.png")" = "${size}x${size}" ]
done
[ "$("$prefix/bin/cadenzo-cli" --version)" = "cadenzo-cli $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ]
# Installed elsewhere than the build was configured for, the programs find their data there (here
# the silence templates that inserting silence into an MP3 file takes).
sox -q -n -r 44100 -c 2 "$prefix/tone.wav" synth 1 sine 440
lame --quiet -b 128 "$prefix/tone.wav" "$prefix/tone.mp3"
"$prefix/bin/cadenzo-cli" edit "$prefix/tone.mp3" -o "$prefix/longer.mp3" --insert-silence 0:1 --quiet >/dev/null
# The sound commands run in a program of their own, found from the installed cadenzo-cli.
"$prefix/bin/cadenzo-cli" devices --help | grep devices >/dev/null
# Completion for cadenzo-cli: commands, a command's options, and audio files by their extension.
if [ -f /usr/share/bash-completion/bash_completion ]; then
  touch "$prefix/notes.txt"
  completions=$(cd "$prefix" && bash -c '
    . /usr/share/bash-completion/bash_completion
    . share/bash-completion/completions/cadenzo-cli
    offer() {
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
      COMPREPLY=(); _cadenzo_cli cadenzo-cli "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
      printf "%s;" "${COMPREPLY[@]}"; echo
    }
    offer cadenzo-cli sp
    offer cadenzo-cli join --ov
    offer cadenzo-cli info ""')
  [ "$(sed -n 1p <<<"$completions")" = "split;" ] || { echo "command completion: $completions" >&2; exit 1; }
  [ "$(sed -n 2p <<<"$completions")" = "--overwrite;" ] || { echo "option completion: $completions" >&2; exit 1; }
  files=$(sed -n 3p <<<"$completions")
  [[ $files == *tone.mp3* && $files == *tone.wav* && $files != *notes.txt* ]] ||
    { echo "file completion: $files" >&2; exit 1; }
fi
