#pragma once
// Turns decoded source PCM into the player's 44100 Hz stereo 16-bit samples: one source sample to
// 16 bits, and the rate conversion both decoders share (nearest earlier source frame, no filter).
#include "playback/StereoSample16.h"

#include <cstdint>

// How decoded source bytes are laid out: interleaved frames of `channels` samples.
struct PcmLayout {
    int sampleRate = 0;
    int channels = 0;
    int bytesPerSample = 0;
    bool isFloat = false;  // 4-byte IEEE float samples

    int FrameBytes() const { return channels * bytesPerSample; }
    // False for layouts no sample can be converted from (0 or more than 4 bytes, no channels,
    // no rate).
    bool IsConvertible() const;
};

// One source sample as a signed 16-bit value. Float samples beyond -1..1 are limited to the
// 16-bit range.
int16_t ConvertSample(const uint8_t* sample, int bytesPerSample, bool isFloat);

// Maps the complete source frames in `data` onto at most maxSamples output samples, stepping
// through the source by sampleRate / 44100 frames per output sample. A mono source gives equal
// left and right values; channels beyond the second are ignored. Returns the number produced
// (0 for a layout that cannot be converted).
int64_t ConvertToOutput(const uint8_t* data, int64_t bytes, const PcmLayout& layout,
                        StereoSample16* out, int64_t maxSamples);
