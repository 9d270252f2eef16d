/*
 * Maps the fields of an MPEG audio header to bitrates, sample rates, samples per frame, frame
 * lengths, side-information sizes and frame durations. Each function first rejects version codes
 * outside kVersion25..kVersion1 and layers outside 1..3, returning -1 or 0 instead of reading past
 * a table.
 */
#include "formats/MpegTables.h"

namespace mpeg {

namespace {

// Entries 1..14 of the ISO/IEC 11172-3 and 13818-3 tables; entry 0 is free format, 15 is bad.
constexpr int kBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, -1},  // MPEG-1 I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1},     // MPEG-1 II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1},      // MPEG-1 III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, -1},     // MPEG-2/2.5 I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1},          // MPEG-2/2.5 II, III
};

// Version codes run 1..3, so this also rejects kVersionReserved (0).
bool KnownVersion(int version) { return version >= kVersion25 && version <= kVersion1; }
bool KnownLayer(int layer) { return layer >= 1 && layer <= 3; }

}  // namespace

int Bitrate(int version, int layer, int index) {
    if (!KnownVersion(version) || !KnownLayer(layer) || index < 0 || index > 15)
        return -1;
    int row;
    if (version == kVersion1)
        row = layer - 1;
    else
        row = layer == 1 ? 3 : 4;
    return kBitrates[row][index];
}

int SampleRate(int version, int index) {
    static constexpr int kRates[4][3] = {
        {0, 0, 0}, {11025, 12000, 8000}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    if (!KnownVersion(version) || index < 0 || index > 2)
        return 0;
    // The table is indexed by the version code itself, so row 0 (reserved) is never reached;
    // version 3, index 1 gives 48000.
    return kRates[version][index];
}

int SamplesPerFrame(int version, int layer) {
    if (!KnownVersion(version) || !KnownLayer(layer))
        return 0;
    if (layer == 1)
        return 384;
    if (layer == 2 || version == kVersion1)
        return 1152;
    return 576;
}

int FrameLength(int version, int layer, int bitrateKbps, int sampleRate, int padding) {
    if (!KnownVersion(version) || !KnownLayer(layer) || bitrateKbps <= 0 || sampleRate <= 0)
        return 0;
    if (layer == 1)
        return (12000 * bitrateKbps / sampleRate + padding) * 4;
    // 128 kbps at 44100 Hz gives 18432000 / 44100 = 417 bytes (integer division), plus padding.
    if (layer == 2 || version == kVersion1)
        return 144000 * bitrateKbps / sampleRate + padding;
    // Half the MPEG-1 coefficient, because these frames hold 576 samples, not 1152.
    return 72000 * bitrateKbps / sampleRate + padding;
}

int SideInfoSize(int version, int channelMode) {
    if (!KnownVersion(version))
        return 0;
    if (version == kVersion1)
        return channelMode == kMono ? 17 : 32;
    return channelMode == kMono ? 9 : 17;
}

double MsPerFrame(int version, int layer, int sampleRate) {
    const int samples = SamplesPerFrame(version, layer);
    if (samples == 0 || sampleRate <= 0)
        return 0.0;
    // 1152 samples at 44100 Hz last about 26.12 ms.
    return samples * 1000.0 / sampleRate;
}

}  // namespace mpeg
