#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) into
# build/fuzz. Run one with a corpus folder, for example:
#   build/fuzz/mp3scan-fuzzer -max_len=65536 -max_total_time=600 build/fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/fuzz
mkdir -p "$out/corpus"
CXX=${CXX:-clang++}
flags=(-std=c++20 -g -O1 -I. -D_FILE_OFFSET_BITS=64 -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined)
"$CXX" "${flags[@]}" -o "$out/mp3scan-fuzzer" tests/fuzz/Mp3ScanFuzzer.cpp \
  formats/CMP3Info.cpp formats/ScanBuffer.cpp formats/ReadOnlyFile.cpp formats/MpegTables.cpp
echo "$out/mp3scan-fuzzer"
