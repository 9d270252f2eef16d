#pragma once
// One waveform point: the smallest and largest unsigned 8-bit level over its span (128 is the zero
// line), plus three mark bytes that only the waveform view sets.
#include <cstdint>
#include <vector>

struct PeakEntry {
    uint8_t low = 128;
    uint8_t high = 128;
    uint8_t selectionStartMark = 0;
    uint8_t selectionEndMark = 0;
    uint8_t cursorMark = 0;

    bool operator==(const PeakEntry&) const = default;
};

// Peaks of a whole source, one entry per frame (MP3) or per overview step (WAV).
using PeakTable = std::vector<PeakEntry>;
