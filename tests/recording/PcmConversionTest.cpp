/*
 * Tests ConvertToCdStereo, which turns a raw chunk described by a PcmFormat of rate, bytes per
 * sample, channels and tag into interleaved 44100 Hz stereo int16. The tests also check
 * ChunkDurationUs and the silence threshold of IsSilentChunk.
 */
#include "recording/PcmConversion.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the values' raw bytes in host byte order, so float chunks can be built directly.
template <typename T>
std::vector<uint8_t> Bytes(const std::vector<T>& values) {
    std::vector<uint8_t> out(values.size() * sizeof(T));
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

}  // namespace

TEST(PcmConversion, FloatAt48kStepsToNearestEarlierFrame) {
    // Frame k holds (k / 1000, -k / 1000); 480 frames = 10 ms.
    std::vector<float> source;
    for (int k = 0; k < 480; ++k) {
        source.push_back(k / 1000.0f);
        source.push_back(-k / 1000.0f);
    }
    auto bytes = Bytes(source);
    std::vector<int16_t> out;
    // 480 frames at 48 kHz become 441 at 44.1 kHz. Output frame i repeats source frame
    // i*48000/44100 rounded down, with no interpolation; for example i=100 takes frame 108, giving
    // 0.108*32767 truncated to 3538.
    ASSERT_TRUE(ConvertToCdStereo(bytes.data(), bytes.size(), {48000, 4, 2, 3}, out));
    ASSERT_EQ(out.size(), 441u * 2);
    for (size_t i = 0; i < 441; ++i) {
        const int k = static_cast<int>(i * 48000 / 44100);
        EXPECT_EQ(out[2 * i], static_cast<int16_t>(source[2 * k] * 32767.0)) << i;
        EXPECT_EQ(out[2 * i + 1], static_cast<int16_t>(source[2 * k + 1] * 32767.0)) << i;
    }
    // 480 frames of 8 bytes make 3840 bytes, which is 10 ms.
    EXPECT_EQ(ChunkDurationUs(bytes.size(), {48000, 4, 2, 3}), 10000);
}

TEST(PcmConversion, SampleLayouts) {
    struct Case {
        const char* name;
        PcmFormat format;
        std::vector<uint8_t> frame;
        int16_t left, right;
    };
    // Worked values: little-endian 34 12 is 0x1234 and cc ed is -0x1234. Unsigned 8-bit becomes
    // (v-128)*256, so 0xff gives 32512. 24-bit drops its low byte, so 00 00 80 gives -32768. Float
    // 2.0 clamps to 32767, mono is copied to both sides, and of six channels only the first two
    // are kept.
    const Case cases[] = {
        {"16-bit stereo", {44100, 2, 2, 1}, {0x34, 0x12, 0xcc, 0xed}, 0x1234, -0x1234},
        {"16-bit mono doubles", {44100, 2, 1, 1}, {0x00, 0x40}, 0x4000, 0x4000},
        {"8-bit unsigned", {44100, 1, 2, 1}, {0x80, 0xff}, 0, 127 * 256},
        {"24-bit keeps the top", {44100, 3, 2, 1}, {0x99, 0x34, 0x12, 0x00, 0x00, 0x80}, 0x1234, -32768},
        {"float beyond full scale is held", {44100, 4, 1, 3}, Bytes(std::vector<float>{2.0f}), 32767, 32767},
        {"5.1 keeps front pair", {44100, 2, 6, 1}, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}, 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> out;
        ASSERT_TRUE(ConvertToCdStereo(c.frame.data(), c.frame.size(), c.format, out)) << c.name;
        ASSERT_EQ(out.size(), 2u) << c.name;
        EXPECT_EQ(out[0], c.left) << c.name;
        EXPECT_EQ(out[1], c.right) << c.name;
    }
}

TEST(PcmConversion, UnusableChunksConvertToNothing) {
    const uint8_t data[8] = {};
    std::vector<int16_t> out;
    // Each refused chunk leaves out empty, as the check after the list confirms.
    EXPECT_FALSE(ConvertToCdStereo(data, sizeof data, {44100, 2, 2, 2}, out));  // ADPCM tag
    EXPECT_FALSE(ConvertToCdStereo(data, 0, kCdFormat, out));
    EXPECT_FALSE(ConvertToCdStereo(data, 3, kCdFormat, out));  // less than a frame
    EXPECT_FALSE(ConvertToCdStereo(data, sizeof data, {0, 2, 2, 1}, out));
    EXPECT_TRUE(out.empty());
}

TEST(PcmConversion, SilenceLimitIs700) {
    // A chunk is silent while every sample's magnitude is at most 700. -32768, whose magnitude
    // does not fit in int16, still counts as loud.
    EXPECT_TRUE(IsSilentChunk({0, 700, -700, 12}));
    EXPECT_FALSE(IsSilentChunk({0, 701, 0, 0}));
    EXPECT_FALSE(IsSilentChunk({-701, 0}));
    EXPECT_FALSE(IsSilentChunk({-32768, 0}));
}
