#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Cadenzo need. Idempotent: when
# everything is present it changes nothing and asks no package server.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake pkg-config ccache
  # libraries
  libwxgtk3.2-dev libmpg123-dev libmp3lame-dev libcue-dev libtag1-dev libpulse-dev
  libasound2-plugins
  # the global hot key is a key grab on the X11 root window
  libx11-dev
  # the screenshot program reads windows back from the display through GDK
  libgtk-3-dev
  # the skin: SVG sources rendered at build time, captions in DejaVu Sans
  librsvg2-bin fonts-dejavu-core
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  pulseaudio pulseaudio-utils xvfb xauth xdotool x11-utils imagemagick
  # a notification area on the test display for the tray icon's tests
  trayer
  # a window manager on the test display for the tests of the undecorated windows; a private
  # session bus with stand-ins (Python with GLib) for the tray watcher, the notification server
  # and the desktop portal; gdbus calls the program as a desktop would
  openbox dbus-daemon python3-gi libglib2.0-bin
  # the accessibility tests: the accessibility bus the session bus starts, and a client
  at-spi2-core gir1.2-atspi-2.0
  mpg123 ffmpeg mp3val lame sox mp3splt mp3gain mp3check mp3guessenc espeak-ng
  clang libclang-rt-14-dev
  # packaging: manual pages, translations, the Debian package and its checks
  scdoc gettext groff man-db dpkg-dev file lintian appstream desktop-file-utils xdg-utils bash-completion
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}" >&2
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
