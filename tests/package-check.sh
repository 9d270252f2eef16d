#!/usr/bin/env bash
# The Debian package and the desktop metadata. Checks the desktop entry, the AppStream metainfo and
# the manual pages with their validators, packs the build tree with CPack and runs lintian on the
# package. Then, as root on a machine with apt-get and without a cadenzo package of its own, installs
# the package into the machine, uses the installed programs (the window program on the test display
# with a file, whose waveform must show), and removes it again, checking that none of its files is
# left. Usage: package-check.sh BUILD_TREE.
set -euo pipefail
for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli groff; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/cadenzo-package-XXXXXX")
installed=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  if [ -n "$installed" ]; then
    apt-get purge -y -qq -o DPkg::Lock::Timeout=300 cadenzo >/dev/null 2>&1 || true
    update-desktop-database -q /usr/share/applications 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# The metadata, as built.
desktop=$(ls "$build"/dist/*.desktop)
metainfo=$(ls "$build"/dist/*.metainfo.xml)
desktop-file-validate "$desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "metainfo"
for page in "$build"/dist/man/*.1.gz; do
  out=$(zcat "$page" | LC_ALL=C.UTF-8 groff -ww -z -man 2>&1)
  [ -z "$out" ] || fail "groff on $page: $out"
done

# The package: its name, its files below /usr, and lintian's word on it.
(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null) || fail "cpack"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$work/pkg/cadenzo_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb: $(ls "$work/pkg")"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents.txt"
outside=$(grep -v -e '^\./$' -e '^\./usr/' "$work/contents.txt" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
for f in usr/bin/cadenzo usr/bin/cadenzo-cli usr/libexec/cadenzo/cadenzo-cli-sound \
         usr/share/cadenzo/help/index.html usr/share/cadenzo/Silence/hdr.wav \
         usr/share/man/man1/cadenzo.1.gz usr/share/man/man1/cadenzo-cli.1.gz \
         usr/share/bash-completion/completions/cadenzo-cli usr/share/icons/hicolor/256x256/apps/cadenzo.png; do
  grep -qx "\./$f" "$work/contents.txt" || fail "not packed: $f"
done
[[ $(dpkg-deb -f "$deb" Depends) == *libmpg123* ]] || fail "library dependencies not computed"
lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 ||
  { cat "$work/lintian.txt" >&2; fail "lintian"; }
cat "$work/lintian.txt"

# Installing into the machine needs root and apt-get, and must not replace a package of the machine.
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "installing skipped: not root or no apt-get"
  exit 0
fi
if dpkg-query -W -f='${Status}' cadenzo 2>/dev/null | grep -q 'ok installed'; then
  echo "installing skipped: a cadenzo package is installed on this machine"
  exit 0
fi
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" >/dev/null ||
  fail "apt-get install"
files=$(dpkg-query -L cadenzo)

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/cadenzo" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
[ "$(/usr/bin/cadenzo-cli --version)" = "cadenzo-cli $version" ] || fail "cadenzo-cli --version"
[ "$(env -u DISPLAY /usr/bin/cadenzo --version)" = "cadenzo $version" ] || fail "cadenzo --version"
sox -q -n -r 44100 -c 2 "$work/tone.wav" synth 4 sine 440 vol 0.8
lame --quiet -b 128 "$work/tone.wav" "$work/tone.mp3"
/usr/bin/cadenzo-cli info "$work/tone.mp3" | grep -q "44100" || fail "cadenzo-cli info"
/usr/bin/cadenzo-cli devices --help >/dev/null || fail "the sound helper"
env -u DISPLAY /usr/bin/cadenzo -h 2>&1 | grep -q -- "--silent" || fail "cadenzo -h"
man -w cadenzo-cli >/dev/null || fail "man -w cadenzo-cli"
man -w cadenzo >/dev/null || fail "man -w cadenzo"

# The desktop takes Cadenzo as the handler of MP3 files.
update-desktop-database -q /usr/share/applications
handler=$(XDG_DATA_DIRS=/usr/share xdg-mime query default audio/mpeg)
grep -q "^Exec=cadenzo" "/usr/share/applications/$handler" 2>/dev/null || fail "audio/mpeg opens with \"$handler\""

# The installed window program opens the file and draws its waveform.
# A complete stored set, so that no first-start page is opened.
printf '%s\n' '[Cadenzo]' SplitFolder= Volume=0.75 NeverShowORDlg=0 OpenResult=1 BitRate=256 InputDeviceName= \
  RecordFormat=0 IsStereoMixLine=1 InputLineName= RecordSampleRate=44100 PreRecordLength=120000 \
  UsePreRecording=0 RecordLevel=10 SkipSilence=0 FirstStart=1 CloseToTray=0 ShowHelpText=1 SeamlessCuts=0 \
  >"$XDG_CONFIG_HOME/cadenzo/settings.ini"
/usr/bin/cadenzo "$work/tone.mp3" >"$work/app.log" 2>&1 &
app=$!
waveform=0
for _ in $(seq 1 60); do
  sleep 1
  window=$(xdotool search --onlyvisible --pid "$app" --name '^Cadenzo' 2>/dev/null | head -1 || true)
  [ -n "$window" ] || continue
  import -window "$window" "$work/shot.png" 2>/dev/null || continue
  # The waveform's colour, in more than a few pixels.
  waveform=$(convert "$work/shot.png" -fill black +opaque 'rgb(225,129,12)' -fill white -opaque 'rgb(225,129,12)' \
             -format '%[fx:int(mean*w*h)]' info: 2>/dev/null || echo 0)
  [ "$waveform" -gt 200 ] && break
done
[ "$waveform" -gt 200 ] || { cat "$work/app.log" >&2; fail "no waveform in the window ($waveform pixels)"; }
kill "$app"; wait "$app" 2>/dev/null || true
app=""

# Removed, it leaves none of its files behind.
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 cadenzo >/dev/null || fail "apt-get purge"
installed=""
update-desktop-database -q /usr/share/applications
left=""
while IFS= read -r f; do
  [ -d "$f" ] && continue
  [ -e "$f" ] && left+=" $f"
done <<<"$files"
[ -z "$left" ] || fail "left after removal:$left"
echo "package installed, used and removed"
