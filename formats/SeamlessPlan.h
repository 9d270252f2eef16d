#pragma once
// Seamless cuts: where an MP3 output's frame sequence is discontinuous (its start, a splice between
// fragments), the frame behind the break takes part of its audio data from the bytes before it
// (the bit reservoir) and would decode garbage from whatever frame now precedes it. The plan puts
// the right bytes in front without re-encoding anything, in a carrier: one silent frame whose
// audio data area ends with exactly those bytes.
// - At the start of an output: the first frame's original predecessor (so the decoder's overlap
//   state is right too) behind a carrier of the data both take from earlier frames; these lead
//   frames are declared as encoder delay, and one following frame is appended at the end and
//   declared as padding, so a decoder that honours the header plays exactly the source's samples.
// - At a splice inside an output: a carrier of the first frame's data in front of it.
#include "formats/VbrHeaderFrame.h"

#include <cstdint>
#include <vector>

struct FrameRun {
    Mp3Controller* source = nullptr;
    int64_t first = 0;
    int64_t end = 0;        // frames [first, end) of the source
    int carrierBytes = 0;   // > 0: instead, one carrier of the bytes of audio data before `first`
    int fragment = -1;      // the fragment this run writes; -1 for frames the plan added
};

struct SeamlessPlan {
    std::vector<FrameRun> runs;
    int64_t leadFrames = 0;  // frames in front of the first fragment's audio
    int64_t tailFrames = 0;  // frames behind the last fragment's audio
};

// The runs for the fragments' spans (in output order).
SeamlessPlan PlanSeamless(const std::vector<VbrSpan>& spans);
