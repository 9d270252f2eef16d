#pragma once
// Lossless level change of one MPEG audio Layer III frame: rewrites the 8-bit global_gain of every
// granule and channel in the side information and, for a protected frame, its CRC. The audio data
// itself is never touched, so the frame keeps its length.
#include <cstddef>
#include <cstdint>

enum class FrameGainResult {
    Changed,      // every global_gain adjusted (and the CRC recomputed when present)
    TooShort,     // the bytes end before the side information does; left unchanged
    FreeFormat,   // bitrate index 0: not supported
};

// Bytes of a frame that hold its header, optional CRC and side information: everything the gain
// change reads or writes.
size_t Mp3SideInfoEnd(const uint8_t* header);

// Adds steps (1.5 dB each) to every non-zero global_gain of the frame, keeping values in 0..255.
FrameGainResult ChangeFrameGain(uint8_t* frame, size_t size, int steps);

// The CRC-16 (polynomial 0x8005, initial 0xFFFF) of a protected frame: header bytes 2 and 3, then
// the side information.
uint16_t Mp3FrameCrc(const uint8_t* frame);
