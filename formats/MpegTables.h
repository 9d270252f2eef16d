#pragma once
// The MPEG audio constants every part of the program that reads or writes frames shares: header
// field decoding, bitrate and sample-rate tables, samples per frame, the frame length rule, and the
// layout of the 417-byte "Xing" header frame that outputs start with.
#include <array>
#include <cstdint>

namespace mpeg {

// Stored codes of the version field: 3 = MPEG-1, 2 = MPEG-2, 1 = MPEG-2.5, 0 = reserved/unknown.
constexpr int kVersion1 = 3;
constexpr int kVersion2 = 2;
constexpr int kVersion25 = 1;
constexpr int kVersionReserved = 0;

// Channel modes as stored in the header.
constexpr int kStereo = 0;
constexpr int kJointStereo = 1;
constexpr int kDualChannel = 2;
constexpr int kMono = 3;

// The fields of one four-byte frame header, read in file order as a big-endian word.
struct Header {
    uint32_t word = 0;

    static Header FromBytes(const uint8_t* bytes) {
        return Header{static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                      static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3])};
    }
    bool HasSync() const { return word >= 0xFFE00000u; }
    // Version code (see kVersion1...): bits 00 -> 2.5, 01 -> reserved, 10 -> 2, 11 -> 1.
    int Version() const {
        static constexpr int codes[] = {kVersion25, kVersionReserved, kVersion2, kVersion1};
        return codes[(word >> 19) & 3];
    }
    // Layer code: bits 11 -> 1, 10 -> 2, 01 -> 3, 00 -> 0.
    int Layer() const {
        const int bits = static_cast<int>((word >> 17) & 3);
        return bits == 0 ? 0 : 4 - bits;
    }
    int Protection() const { return static_cast<int>((word >> 16) & 1); }
    int BitrateIndex() const { return static_cast<int>((word >> 12) & 15); }
    int SampleRateIndex() const { return static_cast<int>((word >> 10) & 3); }
    int Padding() const { return static_cast<int>((word >> 9) & 1); }
    int ChannelMode() const { return static_cast<int>((word >> 6) & 3); }
    int Copyright() const { return static_cast<int>((word >> 3) & 1); }
    int Original() const { return static_cast<int>((word >> 2) & 1); }
    int Emphasis() const { return static_cast<int>(word & 3); }
    // The only headers the scanner looks at further: sync, a real version and Layer III.
    bool IsLayer3Candidate() const { return HasSync() && Version() != kVersionReserved && Layer() == 3; }
};

// Bitrate in kbps for a version code, layer code and bitrate index: 0 for free format (index 0),
// -1 for the bad index 15 and for unknown versions or layers.
int Bitrate(int version, int layer, int index);
// Sample rate in Hz for a version code and sample-rate index; 0 for index 3 or an unknown version.
int SampleRate(int version, int index);
// Samples in one frame; 0 for an unknown version or layer.
int SamplesPerFrame(int version, int layer);
// Frame length in bytes by the integer rule of each layer; 0 when an argument is out of range.
int FrameLength(int version, int layer, int bitrateKbps, int sampleRate, int padding);
// Milliseconds one frame lasts (samples per frame x 1000 / sample rate); 0 when unknown.
double MsPerFrame(int version, int layer, int sampleRate);

// Bytes of side information behind the header (and its CRC, when the frame has one): MPEG-1 32
// for two channels, 17 for mono; MPEG-2 and 2.5 17 and 9. 0 for an unknown version.
int SideInfoSize(int version, int channelMode);
// Bytes of the 16-bit CRC that follows the header of a protected frame (protection bit 0).
inline int CrcSize(int protection) { return protection == 0 ? 2 : 0; }

// The "Xing"/"Info" header frame: its tag lies right behind the side information of the frame's
// own format (kXingTagOffset for MPEG-1 stereo at 44100 Hz, 417 bytes at 128 kbps); the fields
// below are placed relative to the tag.
constexpr int kXingFrameSize = 417;
constexpr std::array<uint8_t, 4> kXingFrameHeader = {0xFF, 0xFB, 0x90, 0x64};
constexpr int kXingTagOffset = 36;      // "Xing" (or "Info" in frames of constant-bitrate streams)
constexpr int kXingFlagsField = 4;      // big-endian flags
constexpr uint32_t kXingFlags = 7;      // frame count, byte count and table of contents present
constexpr uint32_t kXingQualityFlag = 8;
constexpr int kXingFramesField = 8;     // frames of the audio that follows, big-endian
constexpr int kXingBytesField = 12;     // bytes of the audio that follows + the header frame, big-endian
constexpr int kXingTocField = 16;       // 100 entries scaled to 0..255
constexpr int kXingTocSize = 100;

}  // namespace mpeg
