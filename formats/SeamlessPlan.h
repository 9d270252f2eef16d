#pragma once
// Seamless cuts: where an MP3 output's frame sequence is discontinuous (its start, a splice between
// fragments), the frame behind the break takes part of its audio data from the bytes before it
// (the bit reservoir) and would decode garbage from whatever frame now precedes it. The plan marks
// the runs whose first frames are repacked so that they need nothing from before the break (see
// WriteRepacked); no frame is added for that.
// - At the start of an output whose header frame declares the encoder's gap: the first frame's
//   original predecessor goes in first (so the decoder's overlap state is right too) and is
//   declared as delay, and one following frame is appended at the end and declared as padding, so
//   a decoder that honours the header plays exactly the source's samples. Without such a header
//   nothing is added that could not be declared.
//   Where the repacked frames would need a carrier frame (the format cannot hold a frame's data
//   without the bytes before it), a carrier of the bytes the predecessor and the first frame take
//   from before goes in front of the predecessor instead (so the predecessor still sets the
//   decoder's overlap for the first frame), declared as delay too.
// - At a splice inside an output: the run starts at the fragment's own first frame.
// Planning runs the repacking without writing (see PlanRepacked) over the first frames of each run.
#include "formats/VbrHeaderFrame.h"

#include <cstdint>
#include <vector>

struct FrameRun {
    Mp3Controller* source = nullptr;
    int64_t first = 0;
    int64_t end = 0;        // frames [first, end) of the source
    bool repack = false;    // the run starts behind a break: its first frames are repacked
    int carrierBytes = 0;   // > 0: instead a carrier of the bytes of audio data before `first`
                            // goes in front and the frames follow as they are
    int fragment = -1;      // the fragment this run writes
};

struct SeamlessPlan {
    std::vector<FrameRun> runs;
    int64_t leadFrames = 0;  // frames in front of the first fragment's audio
    int64_t tailFrames = 0;  // frames behind the last fragment's audio
    bool grows = false;      // a repacked frame needs a larger bitrate than its source's
};

// The runs for the fragments' spans (in output order); `declareGap` when the output's header
// frame declares delay and padding.
SeamlessPlan PlanSeamless(const std::vector<VbrSpan>& spans, bool declareGap);
