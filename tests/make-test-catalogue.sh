#!/usr/bin/env bash
# Makes the test catalogue: every text of the extracted template "translated" into the test
# language by a marker in front of each of its lines ("[xx] Open..."), compiled to OUT.mo. Tests
# run the programs with LANGUAGE=xx and look for the marker.
set -euo pipefail
pot=$1
out=$2
mkdir -p "$(dirname "$out")"
if [ "$(grep -c '^msgid ' "$pot")" -le 1 ]; then
  # Nothing marked: a catalogue with its header alone.
  printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n' | msgfmt --output-file="$out.tmp" -
else
  msgen --no-wrap "$pot" |
    sed -e 's/charset=CHARSET/charset=UTF-8/' -e 's/^"Language: \\n"$/"Language: xx\\n"/' -e '/^#, fuzzy$/d' |
    msgfilter --keep-header --no-wrap sed -e '/./s/^/[xx] /' | msgfmt --check --output-file="$out.tmp" - 2>/dev/null
fi
mv "$out.tmp" "$out"
