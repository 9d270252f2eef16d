#!/usr/bin/env bash
# The thread tests under ThreadSanitizer: a recording read by the window (its length, silences and
# peaks) while the recorder's thread extends it. Any data race they provoke fails the run.
#
#   scripts/run-tsan-tests.sh [--build] [TSAN_BUILD_DIR]
#
# --build configures (CADENZO_TSAN=ON) and builds the one test program the run needs in
# TSAN_BUILD_DIR (build/tsan by default); `make test` does that before the suite runs, and the
# suite's test "tsan_growing_recording" runs this script without it. Exit 77 (skipped) when the
# program was not built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=0
if [ "${1:-}" = "--build" ]; then build=1; shift; fi
dir=${1:-$root/build/tsan}

if [ "$build" = 1 ]; then
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCADENZO_TSAN=ON >/dev/null
  cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target test_recording
  exit 0
fi

program="$dir/tests/test_recording"
if [ ! -x "$program" ]; then
  echo "no ThreadSanitizer build in $dir (scripts/run-tsan-tests.sh --build makes one)" >&2
  exit 77
fi
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
exec "$program" --gtest_filter='GrowingRecording.*'
