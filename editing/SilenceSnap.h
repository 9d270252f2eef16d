#pragma once
// Moving cut lines into the quiet: each line goes to the middle of the quietest stretch of the
// document within a window on either side of it, judged by the silence detector's levels, so that
// parts start in a pause instead of in the middle of a word or a note.
#include "editing/CutLines.h"
#include "editing/SilenceDetector.h"

#include <cstdint>

class AudioDocument;

// The window on either side of a line, unless the user chooses another.
constexpr int64_t kDefaultSnapWindowMs = 3000;

// The lines moved, sorted, each once. A stretch is a run of waveform entries (the sources' overview
// peaks) that stay within the threshold; the quietest one holds the most quiet, every entry
// counting its length by how far its peaks lie inside the threshold, so both a longer and a
// deeper pause weigh more; between equal stretches the nearer one wins. A line whose window holds
// nothing quieter than the threshold stays where it is.
CutLineList SnapToSilence(const AudioDocument& document, const CutLineList& lines, const SilenceParams& params,
                          int64_t windowMs);
