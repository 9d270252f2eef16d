#!/usr/bin/env bash
# Runs a command with the services the tests need, started for this run only and stopped at the
# end (also on failure): an X display (Xvfb) and a PulseAudio server with a null sink, whose
# monitor source is a real loopback of what is played.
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

# X display: the first free number from 90 up.
for n in $(seq 90 130); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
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

"$@"
