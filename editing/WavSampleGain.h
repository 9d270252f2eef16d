#pragma once
// Scaling of WAV sample data by a gain ramp, for the sample formats the WAV reader accepts: 8-bit
// unsigned, 16/24/32-bit signed integer and 32-bit float.
#include "editing/GainRamp.h"

#include <cstddef>
#include <cstdint>

struct WavSampleLayout {
    int bytesPerSample = 2;
    int channels = 2;
    bool isFloat = false;

    int FrameBytes() const { return bytesPerSample * channels; }
};

// Scales every complete sample frame of a buffer in place; the frame at the buffer's start is
// frame number firstFrame of totalFrames. A trailing partial frame is left unchanged.
void ScaleWavSamples(uint8_t* data, size_t size, const WavSampleLayout& layout,
                     const GainRamp& ramp, int64_t firstFrame, int64_t totalFrames);
