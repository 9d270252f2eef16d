#pragma once
// The part of a Layer III frame's side information that ties it to the frames before it: where its
// audio data begins (up to 511 bytes back, inside earlier frames: the bit reservoir), how many
// bytes of audio data the frame itself carries, and the rewrite that turns a frame into silence
// that carries bytes for the frames after it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct FrameReservoir {
    int mainDataBegin = 0;  // bytes of audio data the frame takes from the frames before it
    int mainDataSize = 0;   // bytes of audio data behind its side information
    int dataStart = 0;      // where they start in the frame
    int mainDataBits = 0;   // bits of the frame's own scale factors and Huffman data (every granule
                            // and channel), wherever they lie
};

// Reads a frame from its first bytes (header, CRC, side information); none when they are not a
// Layer III header followed by its whole side information.
std::optional<FrameReservoir> ReadFrameReservoir(const uint8_t* frame, size_t size);

// The largest main_data_begin the frame's version can state: 511 for MPEG-1, 255 for MPEG-2 and 2.5.
int MaxMainDataBegin(const uint8_t header[4]);
// Stores main_data_begin in the side information of a frame read by ReadFrameReservoir (the CRC,
// when the frame has one, is left to the caller).
void SetMainDataBegin(uint8_t* frame, int value);

// A frame that decodes as silence and carries data as the last bytes of its audio data, for the
// frames after it to take their data from: the version, sample rate, channel mode and CRC
// protection of the frame header `like`, the smallest bitrate whose frame holds the data, every
// side information field zero (no data from earlier frames, no scale factors, no spectral values).
// Empty when no bitrate of the format can hold the data.
std::vector<uint8_t> MakeCarrierFrame(const uint8_t like[4], const std::vector<uint8_t>& data);
