#include "recording/EncoderStream.h"

#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Header {
    bool mpeg1;
    int bitrateKbps;
    int sampleRate;
    bool crc, padding, privateBit, copyright, original;
    int mode;
    size_t length;
};

// Accepts only a sync pattern whose layer bits are 01, which is Layer III in MPEG audio, and
// rejects the free-format, invalid bitrate and reserved rate indices. MPEG-2 rates are half the
// MPEG-1 ones.
bool ParseHeader(const uint8_t* p, Header& h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0 || ((p[1] >> 1) & 3) != 1)
        return false;
    static const int kBitrates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kBitrates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int kRates1[] = {44100, 48000, 32000};
    h.mpeg1 = ((p[1] >> 3) & 3) == 3;
    int bi = p[2] >> 4, si = (p[2] >> 2) & 3;
    if (bi == 0 || bi == 15 || si == 3)
        return false;
    h.bitrateKbps = h.mpeg1 ? kBitrates1[bi] : kBitrates2[bi];
    h.sampleRate = h.mpeg1 ? kRates1[si] : kRates1[si] / 2;
    h.crc = (p[1] & 1) == 0;
    h.padding = (p[2] >> 1) & 1;
    h.privateBit = p[2] & 1;
    h.mode = p[3] >> 6;
    h.copyright = (p[3] >> 3) & 1;
    h.original = (p[3] >> 2) & 1;
    // Frame bytes: 144 * 256000 / 44100 gives 835 at 44100 Hz and 256 kbps, and 72 * 32000 / 22050
    // gives 104 at 22050 Hz and 32 kbps, plus one byte when padded.
    h.length = (h.mpeg1 ? 144 : 72) * h.bitrateKbps * 1000 / h.sampleRate + (h.padding ? 1 : 0);
    return true;
}

}  // namespace

TEST(EncoderStream, ChunksBecomeWholeConstantBitrateFramesWithTheRecordingBits) {
    struct Case {
        int rate, kbps;
        bool mpeg1;
    };
    for (Case c : {Case{44100, 256, true}, Case{48000, 128, true}, Case{22050, 32, false}}) {
        EncoderStream encoder;
        ASSERT_TRUE(encoder.Init(EncoderConfig::ForRecording(c.rate, c.kbps)));
        auto pcm = testsupport::MakePcm({{2.0, 1000.0, 0.5}}, 44100, 2);
        std::vector<uint8_t> stream;
        int frames = 0;
        for (size_t at = 0; at < pcm.size(); at += 4410 * 2) {
            std::vector<uint8_t> chunk;
            ASSERT_GE(encoder.Encode(pcm.data() + at, 4410 * 2, chunk), 0);
            // Every chunk's output is made of whole frames, so chunks can be dropped or cut apart.
            for (size_t pos = 0; pos < chunk.size();) {
                Header h{};
                ASSERT_TRUE(ParseHeader(&chunk[pos], h)) << c.rate << " at " << pos;
                EXPECT_EQ(h.mpeg1, c.mpeg1);
                EXPECT_EQ(h.bitrateKbps, c.kbps);
                EXPECT_EQ(h.sampleRate, c.rate);
                EXPECT_FALSE(h.crc);
                EXPECT_TRUE(h.privateBit && h.copyright && h.original);
                EXPECT_EQ(h.mode, 1);  // joint stereo
                if (frames == 0) {  // no VBR/Info header frame
                    // Skips the 4-byte header and the stereo side information, 32 bytes in MPEG-1
                    // and 17 in MPEG-2, which is where a VBR tag would start.
                    const uint8_t* side = &chunk[pos + 4 + (c.mpeg1 ? 32 : 17)];
                    EXPECT_NE(std::memcmp(side, "Xing", 4), 0);
                    EXPECT_NE(std::memcmp(side, "Info", 4), 0);
                }
                pos += h.length;
                ++frames;
                ASSERT_LE(pos, chunk.size());
            }
            stream.insert(stream.end(), chunk.begin(), chunk.end());
        }
        // Two seconds less the encoder's look-ahead, which stays inside until more input comes.
        const int expected = 2 * c.rate / (c.mpeg1 ? 1152 : 576);
        EXPECT_GE(frames, expected - 3) << c.rate;
        EXPECT_LE(frames, expected) << c.rate;
    }
}
