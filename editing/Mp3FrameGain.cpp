/*
 * Edits the side information of one Layer III frame in place. The header bits give the MPEG
 * version, the channel count and whether a CRC is present, and these fix where each global_gain
 * field sits. ChangeFrameGain walks those fields with 8-bit reads and writes at any bit offset,
 * then recomputes the CRC over the changed bytes.
 */
#include "editing/Mp3FrameGain.h"

#include <algorithm>

namespace {

// Version bits 11 mean MPEG-1, channel mode 11 means a single channel, and a clear protection bit
// means a CRC follows the header.
bool IsMpeg1(const uint8_t* header) { return ((header[1] >> 3) & 3) == 3; }
bool IsMono(const uint8_t* header) { return (header[3] >> 6) == 3; }
bool HasCrc(const uint8_t* header) { return (header[1] & 1) == 0; }

size_t SideInfoBytes(const uint8_t* header) {
    if (IsMpeg1(header))
        return IsMono(header) ? 17 : 32;
    return IsMono(header) ? 9 : 17;
}

// Reads 8 bits starting at any bit offset. For bit 3, the two bytes form a 16-bit word shifted
// right by 5. The second byte is read only when the field is unaligned.
int ReadBits8(const uint8_t* data, size_t bit) {
    const size_t byte = bit / 8;
    const unsigned shift = bit % 8;
    const unsigned word = (unsigned(data[byte]) << 8) | (shift ? data[byte + 1] : 0u);
    return static_cast<int>((word >> (8 - shift)) & 0xFF);
}

// Mirrors ReadBits8. For shift 3, the first byte keeps its top 3 bits and takes the value's top 5
// bits, and the next byte keeps its low 5 bits and takes the value's low 3 bits.
void WriteBits8(uint8_t* data, size_t bit, int value) {
    const size_t byte = bit / 8;
    const unsigned shift = bit % 8;
    const unsigned field = (static_cast<unsigned>(value) & 0xFF) << (8 - shift);
    const unsigned mask = 0xFFu << (8 - shift);
    data[byte] = static_cast<uint8_t>((data[byte] & ~(mask >> 8)) | (field >> 8));
    if (shift)
        data[byte + 1] = static_cast<uint8_t>((data[byte + 1] & ~mask & 0xFF) | (field & 0xFF));
}

void AdjustGain(uint8_t* sideInfo, size_t bit, int steps) {
    const int gain = ReadBits8(sideInfo, bit);
    if (gain == 0)
        return;  // 0 already means the quietest granule; keep it recognisable
    // For example, 250 plus 10 steps is clamped to 255, and 5 minus 10 steps is clamped to 0.
    WriteBits8(sideInfo, bit, std::clamp(gain + steps, 0, 255));
}

}  // namespace

size_t Mp3SideInfoEnd(const uint8_t* header) {
    // For example, a protected MPEG-1 stereo frame needs 6 + 32 = 38 bytes.
    return (HasCrc(header) ? 6 : 4) + SideInfoBytes(header);
}

FrameGainResult ChangeFrameGain(uint8_t* frame, size_t size, int steps) {
    if (size < 4)
        return FrameGainResult::TooShort;
    // The bitrate index is the top nibble of byte 2; the size check above keeps this read inside
    // the frame.
    if ((frame[2] >> 4) == 0)
        return FrameGainResult::FreeFormat;
    if (size < Mp3SideInfoEnd(frame))
        return FrameGainResult::TooShort;
    const int channels = IsMono(frame) ? 1 : 2;
    uint8_t* side = frame + (HasCrc(frame) ? 6 : 4);
    size_t bit;
    int granules;
    size_t granuleBits;
    if (IsMpeg1(frame)) {
        // For example, MPEG-1 stereo starts at bit 20, so the first global_gain sits at bit 41 and
        // each following one 59 bits later.
        bit = 9 + (channels == 1 ? 5 : 3) + 4 * channels;  // main_data_begin, private, scfsi
        granules = 2;
        granuleBits = 38;
    } else {
        bit = 8 + (channels == 1 ? 1 : 2);  // main_data_begin, private
        granules = 1;
        granuleBits = 42;
    }
    for (int gr = 0; gr < granules; ++gr) {
        for (int ch = 0; ch < channels; ++ch) {
            bit += 21;  // part2_3_length, big_values
            AdjustGain(side, bit, steps);
            bit += granuleBits;
        }
    }
    // The CRC covers the side information that was just changed, so it must be recomputed after
    // the loop.
    if (HasCrc(frame)) {
        const uint16_t crc = Mp3FrameCrc(frame);
        frame[4] = static_cast<uint8_t>(crc >> 8);
        frame[5] = static_cast<uint8_t>(crc & 0xFF);
    }
    return FrameGainResult::Changed;
}

uint16_t Mp3FrameCrc(const uint8_t* frame) {
    uint16_t crc = 0xFFFF;
    auto feed = [&crc](uint8_t byte) {
        for (int i = 7; i >= 0; --i) {
            const bool carry = ((crc >> 15) & 1) != (((byte >> i) & 1) != 0);
            crc = static_cast<uint16_t>(crc << 1);
            if (carry)
                crc ^= 0x8005;
        }
    };
    feed(frame[2]);
    feed(frame[3]);
    // The sync bytes 0-1 and the stored CRC in bytes 4-5 are not fed into the CRC.
    const size_t end = 6 + SideInfoBytes(frame);
    for (size_t i = 6; i < end; ++i)
        feed(frame[i]);
    return crc;
}
