/*
 * Checks SampleRing, which holds StereoSample16 frames between Write and Drain. Drain applies the
 * volume while copying into interleaved int16 output and fills any shortfall with zeros. It
 * returns false once the stream should complete, which happens when the ring runs empty or a stop
 * is requested.
 */
#include "playback/SampleRing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(SampleRing, VolumeRule) {
    struct Case {
        int16_t sample;
        double volume;
        int16_t expected;
    };
    // These are exact results the rule must keep: 1001 at 0.75 gives 750, -1002 gives -751, and a
    // negative sample at zero volume gives -1 rather than 0.
    const Case cases[] = {
        {1000, 0.75, 750}, {-1000, 0.75, -750}, {1001, 0.75, 750}, {-1002, 0.75, -751},
        {1234, 0.0, 0},    {-1234, 0.0, -1},    {32767, 1.0, 32767}, {-32768, 1.0, -32768},
        {-32768, 0.5, -16384}, {0, 0.3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyVolume(c.sample, c.volume), c.expected) << c.sample << " x " << c.volume;
}

std::vector<StereoSample16> Samples(int count, int first) {
    std::vector<StereoSample16> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back({static_cast<int16_t>(first + i), static_cast<int16_t>(-first - i)});
    return samples;
}

TEST(SampleRing, DrainsAcrossTheWrapWithVolumeAndZeroFill) {
    auto ring = std::make_unique<SampleRing>();
    ring->SetVolume(0.5);
    // Two int16 values per frame, with room for the 50000-frame drains below.
    std::vector<int16_t> out(2 * 60000);

    // Move both indices close to the end of the storage.
    const uint32_t lead = SampleRing::kCapacity - 40;
    // Each write of up to 50000 frames is drained at once, so both indices end 40 frames before
    // the end of the storage with the ring empty.
    std::vector<StereoSample16> filler(50000);
    for (uint32_t written = 0; written < lead;) {
        const uint32_t n = std::min<uint32_t>(50000, lead - written);
        ring->Write(filler.data(), n);
        ring->Drain(out.data(), n);
        written += n;
    }
    ASSERT_EQ(ring->Used(), 0u);

    const auto samples = Samples(100, 100);  // 40 before the wrap, 60 after it
    ring->Write(samples.data(), 100);
    EXPECT_EQ(ring->Used(), 100u);
    EXPECT_TRUE(ring->Drain(out.data(), 70));
    EXPECT_EQ(ring->Used(), 30u);
    // At volume 0.5 the left value 100 + i halves to (100 + i) / 2, while the right value -(100 +
    // i) lands one lower on odd values: -101 gives -51.
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(out[2 * i], (100 + i) / 2) << i;
        EXPECT_EQ(out[2 * i + 1], -1 - (100 + i - 1) / 2) << i;
    }
    // The rest is drained with silence after it, and the stream is told to complete.
    std::fill(out.begin(), out.end(), int16_t{7});
    EXPECT_FALSE(ring->Drain(out.data(), 50));
    EXPECT_EQ(out[0], 85);
    EXPECT_EQ(out[2 * 29], 99);
    for (int i = 30; i < 50; ++i)
        EXPECT_EQ(out[2 * i], 0) << i;
}

TEST(SampleRing, StopOrEmptyCompletesWithSilence) {
    auto ring = std::make_unique<SampleRing>();
    std::vector<int16_t> out(20, 7);
    EXPECT_FALSE(ring->Drain(out.data(), 10));
    EXPECT_EQ(out, std::vector<int16_t>(20, 0));

    const auto samples = Samples(100, 1);
    ring->Write(samples.data(), 100);
    ring->SetStopRequested(true);
    std::fill(out.begin(), out.end(), int16_t{7});
    EXPECT_FALSE(ring->Drain(out.data(), 10));
    EXPECT_EQ(out, std::vector<int16_t>(20, 0));
    EXPECT_EQ(ring->Used(), 100u);
    // Only the call that found the ring empty counts as running dry.
    EXPECT_EQ(ring->Shortfalls(), 1u);
}

}  // namespace
