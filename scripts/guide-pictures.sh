#!/usr/bin/env bash
# Makes the user guide's pictures: runs the screenshot program at 100 % on the test display and copies
# the pictures the guide shows into help/pictures/ (commit them with the guide). `make guide-pictures`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/test
shots="$build/screenshots/scale1"
pictures=(main_window_empty main_window_document main_window_selection main_window_sheet_hidden
          main_window_split_parts main_window_split_silence split_panel_simple split_panel_expert
          preferences_dialog use_prerecord_dialog volume_control volume_control_recording about_box
          balloon dialog_silence dialog_open_result dialog_normalize_auto dialog_normalize_manual)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCADENZO_SANITIZE=ON >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target cadenzo_screenshots
CADENZO_TEST_SCREEN=2560x2048x24 scripts/with-test-services.sh \
  ctest --test-dir "$build" -R '^screenshots_scale1$' --output-on-failure
mkdir -p help/pictures
for name in "${pictures[@]}"; do
  cp "$shots/$name.png" help/pictures/
done
echo "${#pictures[@]} pictures copied into help/pictures"
