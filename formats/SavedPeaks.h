#pragma once
// The waveform of an MP3 file just written from MP3 sources, carried over from the peak tables
// those sources already have instead of decoding the whole file again: every written frame takes
// its source frame's entry, and only the frames just behind a join (whose bit reservoir and
// synthesis history now come from other frames) are decoded from the written file.
#include "formats/PeakEntry.h"

#include <cstdint>
#include <optional>
#include <vector>

class Mp3Controller;

// Frames [first, end) of a source, written one after the other; a run without a source stands
// for frames the writer made itself (a carrier frame).
struct WrittenFrames {
    Mp3Controller* source = nullptr;
    int64_t first = 0;
    int64_t end = 0;
};
using WrittenFrameList = std::vector<WrittenFrames>;

// The table of the written file, opened (indexed) as saved: one entry per frame, as its own
// pre-decoding would make it. None when a source has no complete table of one entry per frame or
// the file's frames are not the ones written.
std::optional<PeakTable> CarryPeaks(const WrittenFrameList& written, Mp3Controller& saved);
