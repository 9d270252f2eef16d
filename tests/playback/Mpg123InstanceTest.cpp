// The waveform decoder: unsigned 8-bit levels of the left channel, and quarter-rate output at
// every MPEG sample rate (including those the library cannot synthesise at a quarter of).
#include "playback/Mpg123Instance.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testsupport;

namespace {

std::vector<uint8_t> DecodeWhole(Mpg123Instance& decoder, const std::vector<uint8_t>& file,
                                 int rate, bool quarter) {
    std::vector<uint8_t> out(file.size() * 64);
    auto session = decoder.Begin(rate, quarter);
    out.resize(session.Feed(file.data(), file.size(), out.data(), out.size()));
    return out;
}

}  // namespace

TEST(Mpg123Instance, DeliversUnsignedLevelsOfTheLeftChannelAtQuarterRate) {
    TempDir dir;
    auto decoder = Mpg123Instance::Create();
    ASSERT_TRUE(decoder);
    for (int rate : {44100, 32000, 22050, 16000, 11025, 8000}) {
        SCOPED_TRACE(rate);
        const std::string path = dir.File("tone.mp3");
        // One second of a loud tone, then one second of digital silence.
        ASSERT_GT(EncodeToneMp3(path, {{1.0, 440, 0.5}, {1.0, 0, 0}},
                                Mp3Spec{.sampleRate = rate, .bitrateKbps = 32}), 0);
        const auto file = ReadAll(path);
        const auto full = DecodeWhole(*decoder, file, rate, false);
        const auto quarter = DecodeWhole(*decoder, file, rate, true);
        ASSERT_GT(full.size(), static_cast<size_t>(rate));
        EXPECT_NEAR(static_cast<double>(full.size()) / quarter.size(), 4.0, 0.01);

        // A 0.5 full-scale sine reaches about 64 levels either side of the 128 zero line.
        for (const auto* levels : {&full, &quarter}) {
            const size_t half = levels->size() / 2;
            auto [low, high] = std::minmax_element(levels->begin() + half / 4, levels->begin() + half * 3 / 4);
            EXPECT_LT(*low, 80);
            EXPECT_GT(*high, 176);
            auto [quietLow, quietHigh] =
                std::minmax_element(levels->end() - half / 2, levels->end());
            EXPECT_GE(*quietLow, 127);
            EXPECT_LE(*quietHigh, 129);
        }
    }
}
