#pragma once
// Turning captured chunks of any rate and layout into the encoder's input: 44100 Hz stereo
// signed 16-bit, interleaved.
#include "recording/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Converts by nearest-earlier stepping (no interpolation): output frame i takes source frame
// trunc(i x rate / 44100). Integer PCM (8 to 32 bits) and IEEE float (32 or 64 bits) are accepted;
// a mono source is doubled, channels beyond the second are ignored. Returns false (out empty) for
// another format, an empty chunk or a chunk shorter than one frame.
bool ConvertToCdStereo(const uint8_t* data, size_t bytes, const PcmFormat& format,
                       std::vector<int16_t>& out);

// Duration of a chunk in whole microseconds; 0 for a format that describes no sound. Loopback
// packets last a few milliseconds, so whole milliseconds would lose a large part of each.
int64_t ChunkDurationUs(size_t bytes, const PcmFormat& format);

// True when no 16-bit value of the samples exceeds 700 in magnitude.
bool IsSilentChunk(const std::vector<int16_t>& samples);
