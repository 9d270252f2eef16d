/*
 * Reads and rewrites the Layer III side-information fields that tie a frame to the bit reservoir,
 * and builds silent carrier frames. LayoutOf places the side information after the 4 header bytes
 * and the optional CRC, then checks that it fits both the frame's stated length and the bytes
 * given. ReadFrameReservoir reads through that checked layout. SetMainDataBegin and
 * MakeCarrierFrame work out the same positions straight from the header and rely on the caller's
 * frame being large enough.
 */
#include "formats/FrameSideInfo.h"

#include "editing/Mp3FrameGain.h"
#include "formats/MpegTables.h"

#include <algorithm>

namespace {

struct Layout {
    int sideInfoStart;
    int sideInfoSize;
    int frameLength;
};

std::optional<Layout> LayoutOf(const uint8_t* frame, size_t size) {
    if (size < 4)
        return std::nullopt;
    const mpeg::Header header = mpeg::Header::FromBytes(frame);
    if (!header.IsLayer3Candidate())
        return std::nullopt;
    const int version = header.Version();
    const int length = mpeg::FrameLength(version, 3, mpeg::Bitrate(version, 3, header.BitrateIndex()),
                                         mpeg::SampleRate(version, header.SampleRateIndex()), header.Padding());
    const Layout layout{4 + mpeg::CrcSize(header.Protection()), mpeg::SideInfoSize(version, header.ChannelMode()), length};
    // Rejects frames whose stated length leaves no byte of audio data after the side information.
    // It also rejects buffers too short to hold that side information.
    if (length <= layout.sideInfoStart + layout.sideInfoSize || size < static_cast<size_t>(layout.sideInfoStart + layout.sideInfoSize))
        return std::nullopt;
    return layout;
}

}  // namespace

std::optional<FrameReservoir> ReadFrameReservoir(const uint8_t* frame, size_t size) {
    const auto layout = LayoutOf(frame, size);
    if (!layout)
        return std::nullopt;
    const uint8_t* side = frame + layout->sideInfoStart;
    // MPEG-1 gives main_data_begin 9 bits, MPEG-2 and 2.5 8 bits.
    const bool mpeg1 = mpeg::Header::FromBytes(frame).Version() == mpeg::kVersion1;
    FrameReservoir reservoir;
    // MPEG-1 takes the first byte and the top bit of the second. Example: bytes 0x01 0x80 give 1
    // << 1 | 1 = 3.
    reservoir.mainDataBegin = mpeg1 ? (side[0] << 1 | side[1] >> 7) : side[0];
    reservoir.dataStart = layout->sideInfoStart + layout->sideInfoSize;
    // Example: a 417-byte MPEG-1 stereo frame without CRC has dataStart 4 + 32 = 36, so
    // mainDataSize is 381.
    reservoir.mainDataSize = layout->frameLength - reservoir.dataStart;
    // part2_3_length (12 bits) opens the fields of every granule and channel: behind
    // main_data_begin, the private bits and (MPEG-1) scfsi, 59 bits apart in MPEG-1, 63 in MPEG-2.
    const int channels = mpeg::Header::FromBytes(frame).ChannelMode() == mpeg::kMono ? 1 : 2;
    // Bit offset of the first part2_3_length. MPEG-1 stereo: 9 + 3 private + 8 scfsi = 20; mono: 9
    // + 5 + 4 = 18. MPEG-2 and 2.5: 8 bits of main_data_begin plus 2 private bits in stereo or 1
    // in mono.
    size_t bit = mpeg1 ? 9 + (channels == 1 ? 5 : 3) + 4 * channels : 8 + channels;
    for (int granule = 0; granule < (mpeg1 ? 2 : 1); ++granule) {
        for (int channel = 0; channel < channels; ++channel) {
            // Three bytes are read so that a 12-bit field starting at any bit of a byte is
            // covered. Shifting by 12 - bit % 8 then drops the bits behind it. Example: at bit 20
            // the bytes at 2 to 4 are read and shifted right by 8.
            const uint32_t word = uint32_t{side[bit / 8]} << 16 | uint32_t{side[bit / 8 + 1]} << 8 | side[bit / 8 + 2];
            reservoir.mainDataBits += static_cast<int>(word >> (12 - bit % 8) & 0xFFF);
            bit += mpeg1 ? 59 : 63;
        }
    }
    return reservoir;
}

int MaxMainDataBegin(const uint8_t header[4]) {
    return mpeg::Header::FromBytes(header).Version() == mpeg::kVersion1 ? 511 : 255;
}

void SetMainDataBegin(uint8_t* frame, int value) {
    uint8_t* side = frame + 4 + mpeg::CrcSize(mpeg::Header::FromBytes(frame).Protection());
    if (mpeg::Header::FromBytes(frame).Version() == mpeg::kVersion1) {
        side[0] = static_cast<uint8_t>(value >> 1);
        // Keeps the low seven bits of the second byte, which belong to the fields that follow, and
        // replaces only its top bit.
        side[1] = static_cast<uint8_t>((side[1] & 0x7F) | (value & 1) << 7);
    } else {
        side[0] = static_cast<uint8_t>(value);
    }
}

std::vector<uint8_t> MakeCarrierFrame(const uint8_t like[4], const std::vector<uint8_t>& data) {
    const mpeg::Header header = mpeg::Header::FromBytes(like);
    const int version = header.Version();
    const int rate = mpeg::SampleRate(version, header.SampleRateIndex());
    const int overhead = 4 + mpeg::CrcSize(header.Protection()) + mpeg::SideInfoSize(version, header.ChannelMode());
    // Bitrate indices 1 to 14 are tried in rising order, so the first that fits is the smallest.
    // Index 0 (free format) and 15 are never used.
    for (int index = 1; index < 15; ++index) {
        const int length = mpeg::FrameLength(version, 3, mpeg::Bitrate(version, 3, index), rate, 0);
        if (length - overhead < static_cast<int>(data.size()))
            continue;
        std::vector<uint8_t> frame(static_cast<size_t>(length), 0);
        frame[0] = like[0];
        frame[1] = like[1];
        // Mask 0x0D keeps the two sample rate bits and the private bit and clears padding,
        // matching the padding 0 the length was computed with.
        frame[2] = static_cast<uint8_t>(index << 4 | (like[2] & 0x0D));  // no padding
        frame[3] = like[3];
        // The data is placed at the very end of the frame. Every byte between the side information
        // and the data stays zero, and so do all side-information fields.
        std::copy(data.begin(), data.end(), frame.end() - static_cast<std::ptrdiff_t>(data.size()));
        // A protection bit of 0 means a CRC follows the header. It is computed only once header
        // and data are in place, then stored in bytes 4 and 5.
        if (header.Protection() == 0) {
            const uint16_t crc = Mp3FrameCrc(frame.data());
            frame[4] = static_cast<uint8_t>(crc >> 8);
            frame[5] = static_cast<uint8_t>(crc);
        }
        return frame;
    }
    // Reached when even the frame of bitrate index 14 is too small for the data.
    return {};
}
