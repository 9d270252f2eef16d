#!/usr/bin/env bash
# Runs the benchmarks of a build made with CADENZO_BENCH=ON (default build/bench) and reports each
# figure as a ratio against a peer tool measured in the same run. Test audio is generated into a
# temporary folder that is removed at the end.
set -euo pipefail
BUILD=${1:-build/bench}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/cadenzo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# Best wall time in seconds of several runs of a shell command.
best_time() {
  local runs=$1; shift
  local best=""
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    bash -c "$*" >/dev/null
    end=$(date +%s.%N)
    best=$(echo "$start $end ${best:-1e9}" | awk '{t = $2 - $1; print (t < $3) ? t : $3}')
  done
  echo "$best"
}

# The program makes what it saves durable before it replaces anything; the test files just made
# are written out first, so that wait is not for the set-up's own writes.
settle() { sync; }

# A 60-minute 128 kbps stereo MP3: one encoded minute of a tone with noise, repeated.
HOUR_MP3="$WORK/hour.mp3"
make_hour_mp3() {
  sox -n -r 44100 -c 2 -b 16 "$WORK/minute.wav" synth 60 sine 440 synth 60 whitenoise amod 0.3 2>/dev/null
  lame --quiet -t -b 128 "$WORK/minute.wav" "$WORK/minute.mp3"
  for _ in $(seq 60); do cat "$WORK/minute.mp3"; done > "$HOUR_MP3"
  rm -f "$WORK/minute.wav"
}
make_hour_mp3
settle
SIZE_MB=$(( $(stat -c %s "$HOUR_MP3") / 1048576 ))
echo "Test file: 60 minutes, 128 kbps stereo, ${SIZE_MB} MiB"

# Scanning alone against reading the file with cat (page cache warm for both).
cat "$HOUR_MP3" > /dev/null
CAT_TIME=$(best_time 5 "cat '$HOUR_MP3' > /dev/null")
# The scanner's own figure, and the whole program timed like cat (start-up included).
read -r SCAN_INNER SCAN_FRAMES < <("$BUILD/bench/bench_scan" "$HOUR_MP3" 5)
SCAN_TIME=$(best_time 5 "'$BUILD/bench/bench_scan' '$HOUR_MP3' 1")
echo "Scan: ${SCAN_TIME}s as a process (${SCAN_INNER}s inside) for ${SCAN_FRAMES} frames; cat: ${CAT_TIME}s"
echo "$SCAN_TIME $CAT_TIME" | awk '{printf "Scan speed / cat speed = %.2f (target >= 0.5)\n", $2 / $1}'

# Opening the file as the program does (scan and four-thread waveform) against mpg123 decoding it;
# processor times beside the wall times, since the waveform's advantage is its four threads.
mpg123 -q -t "$HOUR_MP3"
MPG123_TIME=$(best_time 3 "mpg123 -q -t '$HOUR_MP3'")
MPG123_CPU=$( { TIMEFORMAT='%U %S'; time mpg123 -q -t "$HOUR_MP3"; } 2>&1 | awk '{print $1 + $2}')
OPEN_TIME=$(best_time 3 "'$BUILD/bench/bench_peaks' '$HOUR_MP3'")
read -r OPEN_INNER OPEN_CPU OPEN_RSS_KB OPEN_ENTRIES < <("$BUILD/bench/bench_peaks" "$HOUR_MP3")
echo "Open with waveform: ${OPEN_TIME}s as a process (${OPEN_INNER}s inside, ${OPEN_CPU}s processor) for ${OPEN_ENTRIES} entries; mpg123 -t: ${MPG123_TIME}s (${MPG123_CPU}s processor) on $(nproc) processors"
echo "$OPEN_TIME $MPG123_TIME $OPEN_CPU $MPG123_CPU" |
  awk '{printf "Open time / mpg123 time = %.2f (target <= 0.5); processor time ratio %.2f\n", $1 / $2, $3 / $4}'
echo "$OPEN_RSS_KB" | awk '{printf "Peak memory of the open: %.1f MB (target < 64 MB)\n", $1 / 1024}'

# Opening the file in the main window (from the command to the waveform painted) against the
# engine's own open of it, both measured in the same program run.
read -r WINDOW_ENGINE WINDOW_OPEN WINDOW_RATIO < <(
  "$(dirname "$0")/with-test-services.sh" "$BUILD/bench/bench_window_open" "$HOUR_MP3" 2>/dev/null)
echo "Open in the window: ${WINDOW_OPEN}s; the engine's own open: ${WINDOW_ENGINE}s"
echo "Window open / engine open = ${WINDOW_RATIO} (target <= 1.2)"

# Scrolling the waveform view over a 10-hour document of three fragments in a 1,000-pixel view:
# each step moves by a tenth of the window and paints the whole view off screen. The peer draws
# one window of the same width with ffmpeg (decoding what it shows).
TEN_HOURS_MP3="$WORK/tenhours.mp3"
for _ in $(seq 10); do cat "$HOUR_MP3"; done > "$TEN_HOURS_MP3"
settle
read -r W400_MED W400_MAX W400_CPU_MED W400_CPU_MAX W400_COLS W1_MED W1_MAX W1_CPU_MED W1_CPU_MAX W1_COLS WAVE_LARGEST < <(
  "$(dirname "$0")/with-test-services.sh" "$BUILD/bench/bench_waveform" "$TEN_HOURS_MP3" 2>/dev/null)
FFMPEG_WINDOW=$(best_time 3 "ffmpeg -nostdin -v error -ss 1800 -t 400 -i '$HOUR_MP3' -filter_complex showwavespic=s=1000x300 -frames:v 1 -y '$WORK/window.png'")
rm -f "$TEN_HOURS_MP3" "$WORK/window.png"
echo "Waveform scroll step at 400 ms/pixel: median ${W400_MED} ms, worst ${W400_MAX} ms (target <= 8); processor time median ${W400_CPU_MED} ms, worst ${W400_CPU_MAX} ms; ${W400_COLS} columns fetched per step"
echo "Waveform scroll step at 1 ms/pixel: median ${W1_MED} ms, worst ${W1_MAX} ms (target <= 16); processor time median ${W1_CPU_MED} ms, worst ${W1_CPU_MAX} ms; ${W1_COLS} columns fetched per step"
echo "Zooming 6400 -> 1 -> 6400 ms/pixel: largest request ${WAVE_LARGEST} columns (target <= 1000)"
echo "ffmpeg showwavespic of one 400-second window at 1000 pixels: ${FFMPEG_WINDOW}s"

# Writing a 10-minute 16-bit stereo WAV as two fragments against cp of the same file.
TEN_WAV="$WORK/ten.wav"
sox -n -r 44100 -c 2 -b 16 "$TEN_WAV" synth 600 sine 440 2>/dev/null
cat "$TEN_WAV" > /dev/null
settle
CP_TIME=$(best_time 5 "cp '$TEN_WAV' '$WORK/copy.wav'")
WAV_TIME=$("$BUILD/bench/bench_wav_write" "$TEN_WAV" "$WORK/written.wav" 5)
rm -f "$WORK/copy.wav" "$WORK/written.wav"
echo "WAV write of two fragments: ${WAV_TIME}s; cp: ${CP_TIME}s"
echo "$WAV_TIME $CP_TIME" | awk '{printf "WAV write time / cp time = %.2f (target <= 1.5)\n", $1 / $2}'

# Saving documents of several fragments against cp of the same number of bytes (the saved file).
save_against_cp() {
  local label=$1 input=$2 fragments=$3 target=$4
  local out="$WORK/saved.${input##*.}"
  settle
  read -r SAVE_TIME REPLACE_TIME SAVE_BYTES < <("$BUILD/bench/bench_save" "$input" "$out" "$fragments" 5)
  local cp_time
  cp_time=$(best_time 5 "cp '$out' '$WORK/copy'; rm -f '$WORK/copy'")
  echo "$label: save as a new file ${SAVE_TIME}s for $((SAVE_BYTES / 1048576)) MiB; cp: ${cp_time}s;" \
    "saving over the file (flushed to the disk first) ${REPLACE_TIME}s"
  echo "$SAVE_TIME $cp_time $target" | awk '{printf "Save time / cp time = %.2f (target <= %s)\n", $1 / $2, $3}'
  rm -f "$out"
}
save_against_cp "MP3, 60 minutes, 3 fragments" "$HOUR_MP3" 3 1.3
save_against_cp "WAV, 10 minutes 16-bit stereo, 2 fragments" "$TEN_WAV" 2 1.5
rm -f "$TEN_WAV"

# Saving the hour in the window: a minute deleted and the document saved over its file, which it
# then becomes (indexed again, its waveform carried over), against cp of the saved file.
QUICK="$WORK/quick.mp3"
cp "$HOUR_MP3" "$QUICK"
settle
read -r QUICK_TIME QUICK_BYTES < <("$BUILD/bench/bench_quick_save" "$QUICK" 3)
QUICK_CP=$(best_time 5 "cp '$QUICK' '$WORK/copy'; rm -f '$WORK/copy'")
rm -f "$QUICK"
echo "Save in the window, a minute deleted from the hour: ${QUICK_TIME}s for $((QUICK_BYTES / 1048576)) MiB; cp: ${QUICK_CP}s"
echo "$QUICK_TIME $QUICK_CP" | awk '{printf "Window save time / cp time = %.2f (target <= 5)\n", $1 / $2}'

# The batch tool raising the whole hour by 3 dB, as a process, against copying the file and raising
# the copy by the same two steps with mp3gain.
EDITED="$WORK/edited.mp3"
settle
EDIT_TIME=$(best_time 5 "rm -f '$EDITED'; '$BUILD/cli/cadenzo-cli' edit '$HOUR_MP3' -o '$EDITED' --gain 3 --quiet")
EDIT_PEER=$(best_time 5 "rm -f '$WORK/copy.mp3'; cp '$HOUR_MP3' '$WORK/copy.mp3' && mp3gain -q -c -g 2 '$WORK/copy.mp3'")
rm -f "$EDITED" "$WORK/copy.mp3"
echo "cadenzo-cli edit --gain 3 of the hour: ${EDIT_TIME}s; cp and mp3gain -g 2 on the copy: ${EDIT_PEER}s"
echo "$EDIT_TIME $EDIT_PEER" | awk '{printf "Edit gain / (cp + mp3gain) = %.2f (target < 1)\n", $1 / $2}'

# Clean cuts (the default: the frames behind every cut repacked) against plain cuts: the hour split
# into 10 parts, and three deletes from it, as processes.
CLI="$BUILD/cli/cadenzo-cli"
mkdir -p "$WORK/cuts"
DELETES="--delete 2400000:1500 --delete 1800000:700 --delete 600000:1000"
CLEAN_SPLIT=$(best_time 3 "rm -f '$WORK'/cuts/*; '$CLI' split '$HOUR_MP3' -o '$WORK/cuts' --parts 10 --quiet")
PLAIN_SPLIT=$(best_time 3 "rm -f '$WORK'/cuts/*; '$CLI' split '$HOUR_MP3' -o '$WORK/cuts' --parts 10 --no-seamless --quiet")
CLEAN_EDIT=$(best_time 3 "rm -f '$EDITED'; '$CLI' edit '$HOUR_MP3' -o '$EDITED' $DELETES --quiet")
PLAIN_EDIT=$(best_time 3 "rm -f '$EDITED'; '$CLI' edit '$HOUR_MP3' -o '$EDITED' $DELETES --no-seamless --quiet")
rm -rf "$WORK/cuts" "$EDITED"
echo "Split into 10 parts: clean cuts ${CLEAN_SPLIT}s, plain cuts ${PLAIN_SPLIT}s; three deletes: clean ${CLEAN_EDIT}s, plain ${PLAIN_EDIT}s"
echo "$CLEAN_SPLIT $PLAIN_SPLIT $CLEAN_EDIT $PLAIN_EDIT" |
  awk '{printf "Clean / plain cuts: split %.2f, edit %.2f (target <= 1.1)\n", $1 / $2, $3 / $4}'

# Decoding for playback (44100 Hz stereo, as the player reads it) against mpg123 decoding the same
# hour; and twenty seconds played through the test sound server with another processor kept busy.
read -r PLAY_TIME PLAY_SAMPLES < <("$BUILD/bench/bench_playback" decode "$HOUR_MP3" 3)
echo "Playback decoding: ${PLAY_TIME}s for ${PLAY_SAMPLES} samples; mpg123 -t: ${MPG123_TIME}s"
echo "$PLAY_TIME $MPG123_TIME" |
  awk '{printf "Playback decoding: %.0fx real time (target >= 100); mpg123 time / our time = %.2f\n", 3600 / $1, $2 / $1}'
read -r RING_WALL RING_DRY < <("$(dirname "$0")/with-test-services.sh" "$BUILD/bench/bench_playback" ring "$HOUR_MP3" 20 2>/dev/null)
echo "Ring under load: 20 s played in ${RING_WALL}s, ran dry ${RING_DRY} times (target 0)"

# From a start to the first sound on the test sound server's monitor: the window's Play (the player
# in the same program) and the batch tool's play started as a process, against paplay of the same
# 10-second WAV started the same way.
sox -n -r 44100 -c 2 -b 16 "$WORK/start.wav" synth 10 sine 440 vol 0.5 2>/dev/null
read -r START_ENGINE START_CLI START_PAPLAY < <("$(dirname "$0")/with-test-services.sh" \
  "$BUILD/bench/bench_playback" start "$WORK/start.wav" 7 "$BUILD/cli/cadenzo-cli" 2>/dev/null)
rm -f "$WORK/start.wav"
echo "Play to first sound: ${START_ENGINE} ms in the program, ${START_CLI} ms for cadenzo-cli play; paplay: ${START_PAPLAY} ms (target <= 150)"
echo "$START_CLI $START_PAPLAY" | awk '{printf "cadenzo-cli play start / paplay start = %.2f\n", $1 / $2}'

# Splitting, normalizing and joining an hour of MP3 with silences between its minutes, against the
# tools people use for the same jobs. The file is open (indexed, waveform built) before the
# program's jobs are timed, as it is in the program.
SONGS_MP3="$WORK/songs.mp3"
sox -n -r 44100 -c 2 -b 16 "$WORK/song.wav" synth 58 sine 300-900 synth 58 pinknoise amod 0.4 pad 0 2 2>/dev/null
lame --quiet -t -b 128 "$WORK/song.wav" "$WORK/song.mp3"
for _ in $(seq 60); do cat "$WORK/song.mp3"; done > "$SONGS_MP3"
rm -f "$WORK/song.wav" "$WORK/song.mp3"
mkdir -p "$WORK/split"
settle
read -r SPLIT_TIME GAIN_TIME SILENCE_TIME JOIN_TIME SILENCE_PARTS < <("$BUILD/bench/bench_split_join" "$SONGS_MP3" "$WORK/split" 3)
fresh="rm -rf '$WORK/peer' && mkdir -p '$WORK/peer'"
SPLIT_CP=$(best_time 5 "$fresh && cp '$SONGS_MP3' '$WORK/peer/copy.mp3'")
SEGMENT=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$SONGS_MP3" | awk '{print $1 / 10}')
SPLIT_MP3SPLT=$(best_time 3 "$fresh && mp3splt -q -S 10 -d '$WORK/peer' '$SONGS_MP3'")
SPLIT_FFMPEG=$(best_time 3 "$fresh && ffmpeg -nostdin -v error -i '$SONGS_MP3' -f segment -segment_time $SEGMENT -c copy '$WORK/peer/part%02d.mp3'")
echo "Split into 10 equal parts: ${SPLIT_TIME}s; cp of the file: ${SPLIT_CP}s; mp3splt -S 10: ${SPLIT_MP3SPLT}s; ffmpeg -f segment -c copy: ${SPLIT_FFMPEG}s"
echo "$SPLIT_TIME $SPLIT_CP $SPLIT_MP3SPLT $SPLIT_FFMPEG" |
  awk '{printf "Split / cp = %.2f (target <= 1.5); split / mp3splt = %.2f (target < 1); split / ffmpeg = %.2f (target < 1)\n", $1 / $2, $1 / $3, $1 / $4}'
# mp3gain changes the file in place; each run raises the same file by two more steps.
cp "$SONGS_MP3" "$WORK/peer/gain.mp3"
GAIN_PEER=$(best_time 5 "mp3gain -q -c -g 2 '$WORK/peer/gain.mp3'")
echo "+3 dB of the whole file: ${GAIN_TIME}s; mp3gain -g 2 (the same two steps): ${GAIN_PEER}s"
echo "$GAIN_TIME $GAIN_PEER" | awk '{printf "Gain / mp3gain = %.2f (target < 1)\n", $1 / $2}'
SILENCE_MP3SPLT=$(best_time 3 "$fresh && cd '$WORK/peer' && mp3splt -q -s -d '$WORK/peer' '$SONGS_MP3'")
echo "Split by silence (${SILENCE_PARTS} parts): ${SILENCE_TIME}s; mp3splt -s: ${SILENCE_MP3SPLT}s"
echo "$SILENCE_TIME $SILENCE_MP3SPLT" | awk '{printf "Silence split / mp3splt -s = %.2f (target < 1)\n", $1 / $2}'
bash -c "$fresh && mp3splt -q -S 10 -d '$WORK/peer' '$SONGS_MP3'" >/dev/null
JOIN_CAT=$(best_time 5 "cat '$WORK/peer/'*.mp3 > '$WORK/cat.mp3'")
echo "Join of ten parts: ${JOIN_TIME}s; cat of ten parts: ${JOIN_CAT}s"
echo "$JOIN_TIME $JOIN_CAT" | awk '{printf "Join / cat = %.2f (target <= 1.3)\n", $1 / $2}'
rm -rf "$WORK/peer" "$WORK/split" "$WORK/cat.mp3"

# Encoding a recording at 256 kbps (100 ms chunks through the receiver, file appends included)
# against the lame program encoding the same sound to the same format.
RAW="$WORK/minute.raw"
sox -n -r 44100 -c 2 -b 16 -e signed-integer -t raw "$RAW" synth 60 sine 440 synth 60 whitenoise amod 0.3 2>/dev/null
read -r ENCODE_TIME ENCODE_AUDIO < <("$BUILD/bench/bench_encode" "$RAW" 3 256)
LAME_TIME=$(best_time 3 "lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m j -b 256 --cbr --nores -t '$RAW' '$WORK/lame.mp3' 2>/dev/null")
rm -f "$RAW" "$WORK/lame.mp3"
echo "Encoding ${ENCODE_AUDIO}s at 256 kbps: ${ENCODE_TIME}s; lame: ${LAME_TIME}s"
echo "$ENCODE_AUDIO $ENCODE_TIME $LAME_TIME" |
  awk '{printf "Encoding speed = %.1f x real time (target >= 20); time / lame time = %.2f\n", $1 / $2, $2 / $3}'
