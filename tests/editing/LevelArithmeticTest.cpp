// Gain ramps, global_gain rewriting of single frames and WAV sample scaling.
#include "editing/GainRamp.h"
#include "editing/Mp3FrameGain.h"
#include "editing/WavSampleGain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

TEST(GainRamp, StepsAndLevelRanges) {
    // The results show that a step is 1.5 dB. +3 dB gives 2 steps, -6 dB gives -4 steps, and -40
    // dB gives -40 / 1.5 ≈ -26.7, rounded to -27.
    EXPECT_EQ(GainStepsForFactor(GainRamp(3, 3).Factor(0, 10)), 2);
    EXPECT_EQ(GainStepsForFactor(GainRamp(-6, -6).Factor(5, 10)), -4);
    // A fade in starts 40 dB down (27 steps) and is a straight line in amplitude.
    GainRamp fadeIn(-40, 0);
    EXPECT_EQ(GainStepsForFactor(fadeIn.Factor(0, 100)), -27);
    // At the ramp's midpoint the factor is the plain average of 0.01 (-40 dB) and 1.0, so the ramp
    // is linear in amplitude, not in dB.
    EXPECT_NEAR(fadeIn.Factor(50, 100), (0.01 + 1.0) / 2, 1e-12);
    EXPECT_EQ(GainStepsForFactor(fadeIn.Factor(99, 100)), 0);

    // Levels are bytes centred on 128, and the larger excursion decides the result. For 64..190
    // the excursions are 64 and 62, and 64 of 128 is half scale, giving 6. For 100..140 the
    // excursion is 28, and 20·log10(128/28) ≈ 13.2, giving 13.
    struct Case { int low, high, gain; } cases[] = {
        {64, 190, 6}, {0, 255, 0}, {0, 128, 0}, {100, 140, 13}, {127, 129, 36},
        {128, 128, 0},   // digital silence: nothing to raise, no division by zero
        {200, 100, 0},   // no excursion at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(GainForLevelRange(c.low, c.high), c.gain) << c.low << "," << c.high;
}

// Bit positions of every global_gain field inside the side information, by layout.
struct FrameLayout {
    const char* name;
    uint8_t versionBits;  // 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    bool mono;
    bool crc;
    // Length in bytes of the side information that follows the header, or the CRC when there is
    // one.
    size_t sideInfoBytes;
    // Bit offsets of the global_gain fields, counted from the start of the side information.
    std::vector<size_t> gainBits;
};

// Random bytes fill the frame so that any stray change outside the gain fields shows up. On top
// sits a Layer III header: sync bits, the version bits, a protection bit of 0 when a CRC follows,
// bitrate index 9 with sample-rate index 0, and channel mode 3 (mono) or 1 (joint stereo).
std::vector<uint8_t> MakeFrame(const FrameLayout& layout, std::mt19937& random) {
    std::vector<uint8_t> frame(200);
    for (auto& b : frame)
        b = static_cast<uint8_t>(random());
    frame[0] = 0xFF;
    frame[1] = static_cast<uint8_t>(0xE0 | (layout.versionBits << 3) | (1 << 1) | (layout.crc ? 0 : 1));
    frame[2] = 0x90;
    frame[3] = static_cast<uint8_t>((layout.mono ? 3 : 1) << 6);
    return frame;
}

// Reads 8 bits most-significant first from any bit offset, so the field may straddle two bytes;
// bit 41, for example, takes the last 7 bits of byte 5 and the first bit of byte 6.
int GetBits8(const uint8_t* p, size_t bit) {
    int v = 0;
    for (size_t i = 0; i < 8; ++i)
        v = (v << 1) | ((p[(bit + i) / 8] >> (7 - (bit + i) % 8)) & 1);
    return v;
}

// Writes the 8 bits of value most-significant first at a bit offset, clearing or setting only
// those bits.
void SetBits8(uint8_t* p, size_t bit, int value) {
    for (size_t i = 0; i < 8; ++i) {
        const uint8_t mask = static_cast<uint8_t>(1 << (7 - (bit + i) % 8));
        if ((value >> (7 - i)) & 1)
            p[(bit + i) / 8] |= mask;
        else
            p[(bit + i) / 8] &= static_cast<uint8_t>(~mask);
    }
}

TEST(Mp3FrameGain, ChangesEveryGlobalGainAndNothingElse) {
    // Offsets follow the standard side information. For MPEG-1 stereo, 9 + 3 + 8 = 20 header bits
    // come first, global_gain is 21 bits into each 59-bit granule/channel block, so the fields sit
    // at 41, 100, 159 and 218. MPEG-2 uses a 10- or 9-bit prefix and 63-bit blocks.
    const std::vector<FrameLayout> layouts = {
        {"MPEG-1 stereo", 3, false, false, 32, {41, 100, 159, 218}},
        {"MPEG-1 mono", 3, true, true, 17, {39, 98}},
        {"MPEG-2 stereo", 2, false, true, 17, {31, 94}},
        {"MPEG-2.5 mono", 0, true, false, 9, {30}},
    };
    std::mt19937 random(7);
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // -300 drives every nonzero field to the lower clamp of 0.
        for (int steps : {2, -4, 10, -300}) {
            auto frame = MakeFrame(layout, random);
            // Side information follows the 4-byte header, or the 16-bit CRC when the protection
            // bit asks for one.
            const size_t sideStart = layout.crc ? 6 : 4;
            // A value of 0 must stay 0. 250 + 10 clamps to 255, and 3 - 4 or 3 - 300 clamps to 0.
            const int starting[] = {100, 0, 250, 3};
            for (size_t i = 0; i < layout.gainBits.size(); ++i)
                SetBits8(frame.data() + sideStart, layout.gainBits[i], starting[i]);
            auto before = frame;
            ASSERT_EQ(Mp3SideInfoEnd(frame.data()), sideStart + layout.sideInfoBytes);
            ASSERT_EQ(ChangeFrameGain(frame.data(), frame.size(), steps), FrameGainResult::Changed);
            // The CRC in bytes 4–5 must match a fresh computation over the changed frame. It is
            // then put back so that the comparison with before looks only at the gain fields.
            if (layout.crc) {
                EXPECT_EQ(frame[4] << 8 | frame[5], Mp3FrameCrc(frame.data()));
                frame[4] = before[4];
                frame[5] = before[5];
            }
            for (size_t i = 0; i < layout.gainBits.size(); ++i) {
                const int expected = starting[i] == 0 ? 0 : std::clamp(starting[i] + steps, 0, 255);
                EXPECT_EQ(GetBits8(frame.data() + sideStart, layout.gainBits[i]), expected);
                // Each field is restored after checking, so the final comparison catches a change
                // to any other bit.
                SetBits8(frame.data() + sideStart, layout.gainBits[i], starting[i]);
            }
            EXPECT_EQ(frame, before) << "bits outside the gain fields changed";
        }
    }
}

TEST(Mp3FrameGain, RefusesFreeFormatAndShortFrames) {
    std::mt19937 random(1);
    FrameLayout layout{"MPEG-1 stereo", 3, false, true, 32, {}};
    auto frame = MakeFrame(layout, random);
    // With a CRC the frame needs 4 + 2 + 32 = 38 bytes up to the end of the side information, so
    // 37 is too short.
    EXPECT_EQ(ChangeFrameGain(frame.data(), 37, 2), FrameGainResult::TooShort);
    // Bitrate index 0 in the header marks a free-format frame.
    frame[2] = 0x00;
    EXPECT_EQ(ChangeFrameGain(frame.data(), frame.size(), 2), FrameGainResult::FreeFormat);
}

template <typename T>
std::vector<uint8_t> Bytes(std::initializer_list<T> values) {
    // Copies the values' bytes in the host's in-memory order.
    std::vector<uint8_t> out(values.size() * sizeof(T));
    std::memcpy(out.data(), values.begin(), out.size());
    return out;
}

TEST(WavSampleGain, ScalesEachSampleFormatWithItsLimits) {
    // 10^(6/20) ≈ 1.9953, so +6 dB nearly doubles each sample. The last two arguments are the
    // first frame's position in the ramp and the ramp's total frame count.
    const GainRamp unity(0, 0), plus6(6, 6);
    {
        // Even at unity gain, -32768 comes out as -32767. Scaling 1000 by +6 dB gives 1995.
        auto data = Bytes<int16_t>({-32768, 32767, 1000, -1000});
        ScaleWavSamples(data.data(), data.size(), {2, 2, false}, unity, 0, 2);
        EXPECT_EQ(data, Bytes<int16_t>({-32767, 32767, 1000, -1000}));
        ScaleWavSamples(data.data(), data.size(), {2, 2, false}, plus6, 0, 2);
        EXPECT_EQ(data, Bytes<int16_t>({-32767, 32767, 1995, -1995}));
    }
    {
        // Unsigned 8-bit samples centred on 128: 137 is 9 above centre, and scaling it gives 146
        // (≈ 18 above). 0 and 255 stay at the limits.
        std::vector<uint8_t> data = {127, 0, 255, 137};
        ScaleWavSamples(data.data(), data.size(), {1, 1, false}, plus6, 0, 4);
        EXPECT_EQ(data, (std::vector<uint8_t>{127, 0, 255, 146}));
    }
    {
        // 24-bit -4096 and 8388607 (full scale): doubled and limited.
        std::vector<uint8_t> data = {0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F};
        // 0xFFF000 is -4096; -4096 × 10^(7/20) ≈ -9170, which is 0xFFDC2E and is stored as 2E DC
        // FF. The full-scale 0x7FFFFF stays put.
        ScaleWavSamples(data.data(), data.size(), {3, 1, false}, GainRamp(7, 7), 0, 2);
        EXPECT_EQ(data, (std::vector<uint8_t>{0x2E, 0xDC, 0xFF, 0xFF, 0xFF, 0x7F}));
    }
    {
        // The 32-bit minimum comes out as -2147483647. 1048576 × 1.9953 gives 2092184.
        auto data = Bytes<int32_t>({-2147483647 - 1, 1 << 20});
        ScaleWavSamples(data.data(), data.size(), {4, 1, false}, plus6, 0, 2);
        EXPECT_EQ(data, Bytes<int32_t>({-2147483647, 2092184}));
    }
    {
        auto data = Bytes<float>({0.75f, -0.25f, 0.1f});
        // 0.75 scales to about 1.5 and is held at 1.0; the smaller values scale freely.
        ScaleWavSamples(data.data(), data.size(), {4, 1, true}, plus6, 0, 3);
        float out[3];
        std::memcpy(out, data.data(), sizeof out);
        EXPECT_EQ(out[0], 1.0f);
        EXPECT_NEAR(out[1], -0.4988, 1e-3);
        EXPECT_NEAR(out[2], 0.1995, 1e-3);
    }
}

TEST(WavSampleGain, FadeFollowsTheRampAndLeavesAPartialFrameAlone) {
    // 201 samples make 100 full stereo frames plus one sample that does not fill a frame.
    std::vector<int16_t> samples(2 * 100 + 1, 10000);  // 100 stereo frames and one odd sample
    std::vector<uint8_t> data(samples.size() * 2);
    std::memcpy(data.data(), samples.data(), data.size());
    // Second half of a 200-frame fade out, so positions continue from frame 100.
    ScaleWavSamples(data.data(), data.size(), {2, 2, false}, GainRamp(0, -40), 100, 200);
    std::memcpy(samples.data(), data.data(), data.size());
    for (int n = 0; n < 100; ++n) {
        // At frame n the factor is 1 + (0.01 - 1)(100 + n) / 200. At n = 0 this is 0.505, giving
        // 5050; the result is truncated by the cast.
        const double g = 1.0 + (0.01 - 1.0) * (100 + n) / 200.0;
        EXPECT_EQ(samples[2 * n], static_cast<int16_t>(10000 * g)) << n;
        EXPECT_EQ(samples[2 * n + 1], samples[2 * n]);
    }
    // The lone trailing sample is not scaled.
    EXPECT_EQ(samples.back(), 10000);
}

}  // namespace
