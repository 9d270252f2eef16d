/*
 * Checks how raw PCM becomes signed 16-bit stereo output. ConvertSample maps one sample of any
 * width to 16 bits. ConvertToOutput walks whole source frames and, for each output frame at 44100
 * Hz, takes the nearest earlier source frame for left and right. The input is built as
 * little-endian bytes, so each expected value can be traced by hand.
 */
#include "playback/SampleConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

std::vector<uint8_t> FloatBytes(float value) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

TEST(SampleConversion, EachWidthGivesItsSixteenBitValue) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool isFloat;
        int16_t expected;
    };
    // Integers keep their top 16 bits: 8-bit 0xFF is 127 above the 0x80 zero line, shifted up to
    // 32512, and 24-bit 0x123456 keeps 0x1234. Floats are scaled by 32767 and lose their fraction,
    // so 0.5 gives 16383, and results beyond the int16 range are limited.
    const Case cases[] = {
        {"8-bit zero line", {0x80}, false, 0},
        {"8-bit lowest", {0x00}, false, -32768},
        {"8-bit highest", {0xFF}, false, 32512},
        {"16-bit", {0x34, 0x92}, false, static_cast<int16_t>(0x9234)},
        {"24-bit keeps its upper bytes", {0x56, 0x34, 0x12}, false, 0x1234},
        {"24-bit negative", {0xFF, 0x00, 0x80}, false, -32768},
        {"32-bit integer keeps its upper bytes", {0x78, 0x56, 0x34, 0x12}, false, 0x1234},
        {"32-bit integer ignores a float flag of a narrower width", {0x00, 0x00, 0xFF, 0xFF}, false, -1},
        {"float half scale", FloatBytes(0.5f), true, 16383},
        {"float full scale", FloatBytes(1.0f), true, 32767},
        {"float negative full scale", FloatBytes(-1.0f), true, -32767},
        {"float beyond full scale is limited", FloatBytes(1.5f), true, 32767},
        {"float below full scale is limited", FloatBytes(-3.0f), true, -32768},
        {"float not a number is silence", FloatBytes(std::numeric_limits<float>::quiet_NaN()), true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertSample(c.bytes.data(), static_cast<int>(c.bytes.size()), c.isFloat),
                  c.expected)
            << c.what;
}

// Source frames whose left sample is i and right sample is 1000 + i (16-bit stereo).
std::vector<uint8_t> Staircase(int frames, int channels = 2) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // Channel c of frame i holds c * 1000 + i, written low byte first, so a third channel
            // would read 2000 + i.
            const int16_t v = static_cast<int16_t>(c * 1000 + i);
            bytes.push_back(static_cast<uint8_t>(v & 0xFF));
            bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        }
    return bytes;
}

TEST(SampleConversion, RatesStepThroughTheSourceWithoutFiltering) {
    std::vector<StereoSample16> out(100);
    auto bytes = Staircase(10);

    // 44100 Hz: every frame once, up to the last complete one (a trailing partial frame is not
    // converted).
    bytes.push_back(0x7F);
    // 41 bytes at 4 bytes a frame leave 10 whole frames, so n is 10 and not 11.
    int64_t n = ConvertToOutput(bytes.data(), static_cast<int64_t>(bytes.size()),
                                PcmLayout{44100, 2, 2, false}, out.data(), 100);
    ASSERT_EQ(n, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[i], (StereoSample16{static_cast<int16_t>(i), static_cast<int16_t>(1000 + i)}));

    // 22050 Hz: every frame twice.
    n = ConvertToOutput(bytes.data(), 40, PcmLayout{22050, 2, 2, false}, out.data(), 100);
    // The 40 bytes are 10 source frames, and each fills two output frames, so out[i].left is i /
    // 2.
    ASSERT_EQ(n, 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(out[i].left, i / 2);

    // 48000 Hz: nearest earlier frame, skipping about one in twelve.
    const auto many = Staircase(480);
    // Output frame i reads source frame floor(i * 48000 / 44100): i = 11 reads 11 and i = 12 reads
    // 13, so frame 12 is never output. 480 frames are more than the 108 that 100 outputs reach.
    n = ConvertToOutput(many.data(), static_cast<int64_t>(many.size()),
                        PcmLayout{48000, 2, 2, false}, out.data(), 100);
    ASSERT_EQ(n, 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(out[i].left, static_cast<int16_t>(i * 48000.0 / 44100.0)) << i;

    // The output limit stops the conversion.
    EXPECT_EQ(ConvertToOutput(bytes.data(), 40, PcmLayout{22050, 2, 2, false}, out.data(), 7), 7);
}

TEST(SampleConversion, ChannelsAndUnconvertibleWidths) {
    std::vector<StereoSample16> out(10);
    const auto mono = Staircase(4, 1);
    // Mono is copied to both sides.
    ASSERT_EQ(ConvertToOutput(mono.data(), 8, PcmLayout{44100, 1, 2, false}, out.data(), 10), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], (StereoSample16{static_cast<int16_t>(i), static_cast<int16_t>(i)}));

    const auto three = Staircase(2, 3);
    // Only the first two of the three channels are used, so frame 1 gives {1, 1001} and 2001 is
    // dropped.
    ASSERT_EQ(ConvertToOutput(three.data(), 12, PcmLayout{44100, 3, 2, false}, out.data(), 10), 2);
    EXPECT_EQ(out[1], (StereoSample16{1, 1001}));

    const std::vector<uint8_t> forty(50, 0x11);
    // Widths of 5 and 0 bytes give no output frames.
    EXPECT_EQ(ConvertToOutput(forty.data(), 50, PcmLayout{44100, 2, 5, false}, out.data(), 10), 0);
    EXPECT_EQ(ConvertToOutput(forty.data(), 50, PcmLayout{44100, 2, 0, false}, out.data(), 10), 0);
}

}  // namespace
