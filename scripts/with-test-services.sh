#!/usr/bin/env bash
# Runs a command with the services the tests need, started for this run only and stopped at the
# end (also on failure): an X display (Xvfb; CADENZO_TEST_SCREEN sets its size, 1280x1024x24 by
# default) and a PulseAudio server with a null sink, whose monitor source is a real loopback of
# what is played.
set -uo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/cadenzo-services-XXXXXX")
chmod 700 "$work"
xvfb_pid=""
cleanup() {
  if [ -n "${PULSE_STARTED:-}" ]; then pulseaudio --kill >/dev/null 2>&1 || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" >/dev/null 2>&1 || true; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# X display: Xvfb picks a free number itself and reports it once it accepts clients, so runs that
# start at the same time never share or race for a display.
Xvfb -displayfd 3 -screen 0 "${CADENZO_TEST_SCREEN:-1280x1024x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 3>"$work/display" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display" 2>/dev/null)"
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# Sound server of the current user, runtime folder private to this run.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
pulseaudio --daemonize=yes --exit-idle-time=-1 --system=no -n \
  --load="module-null-sink sink_name=nullsink" --load="module-native-protocol-unix" \
  --load="module-always-sink" \
  --log-target=file:"$work/pulse.log" >/dev/null 2>&1 && PULSE_STARTED=1
for _ in $(seq 1 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  echo "PulseAudio did not start" >&2; cat "$work/pulse.log" >&2 2>/dev/null; exit 1
fi
pactl set-default-sink nullsink >/dev/null 2>&1 || true

# ALSA for this run: only the default device, routed to the sound server above. Programs that play
# through ALSA then neither probe the machine's other plugins (one of which leaks when it is
# unloaded, which the leak checker reports) nor reach a real sound card.
cat >"$work/asound.conf" <<'CONF'
pcm.!default { type pulse }
ctl.!default { type pulse }
CONF
export ALSA_CONFIG_PATH="$work/asound.conf"

"$@"
