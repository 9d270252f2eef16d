// The timeline of a loopback recording: pauses in which the server delivered nothing become
// silence of the right length, data that flows is never padded.
#include "recording/LoopbackTimeline.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr PcmFormat kFormat{1000, 2, 2, 1};  // 1000 frames per second: a frame is a millisecond

// A read that brought ms of sound (bytes 1, so silence is told apart).
std::vector<LoopbackPacket> Sound(int64_t ms) {
    if (ms == 0)
        return {};
    return {LoopbackPacket{std::vector<uint8_t>(static_cast<size_t>(ms) * 4, 1), kFormat}};
}

// The placed packets as (milliseconds, is sound) runs.
std::vector<std::pair<int64_t, bool>> Runs(const std::vector<LoopbackPacket>& placed) {
    std::vector<std::pair<int64_t, bool>> runs;
    for (const LoopbackPacket& packet : placed)
        runs.emplace_back(static_cast<int64_t>(packet.bytes.size()) / 4, packet.bytes.at(0) != 0);
    return runs;
}

}  // namespace

TEST(LoopbackTimeline, PausesBecomeSilenceAndFlowingDataIsLeftAlone) {
    using Runs_ = std::vector<std::pair<int64_t, bool>>;
    const auto t0 = LoopbackTimeline::Clock::now();
    LoopbackTimeline timeline(kFormat, true, t0);
    // Nothing for 500 ms: the timeline follows the clock, less what may still be on its way.
    EXPECT_EQ(Runs(timeline.Place(Sound(0), false, t0 + 500ms)), (Runs_{{400, false}}));
    // Sound that began at 900 ms (100 ms of it still on its way): the pause ends where it began.
    EXPECT_EQ(Runs(timeline.Place(Sound(100), false, t0 + 1100ms)), (Runs_{{500, false}, {100, true}}));
    // Flowing data, 50 ms short of the clock each time (a slow server): never padded.
    EXPECT_EQ(Runs(timeline.Place(Sound(450), false, t0 + 1600ms)), (Runs_{{450, true}}));
    EXPECT_EQ(Runs(timeline.Place(Sound(450), false, t0 + 2100ms)), (Runs_{{450, true}}));
    // A short gap in delivery is no pause.
    EXPECT_EQ(Runs(timeline.Place(Sound(0), false, t0 + 2300ms)), (Runs_{}));
    // The end: everything missing up to the stop (the slow server's shortfall too) is silence
    // after the last data, so the recording lasts its 2.5 s.
    EXPECT_EQ(Runs(timeline.Place(Sound(100), true, t0 + 2500ms)), (Runs_{{100, true}, {500, false}}));
}

TEST(LoopbackTimeline, SkippingSilenceFillsNothing) {
    const auto t0 = LoopbackTimeline::Clock::now();
    LoopbackTimeline timeline(kFormat, false, t0);
    EXPECT_TRUE(timeline.Place(Sound(0), false, t0 + 2000ms).empty());
    EXPECT_EQ(timeline.Place(Sound(100), true, t0 + 3000ms).size(), 1u);
}

TEST(LoopbackTimeline, SoundIsPlacedWhereTheStreamsLatencySaysItWasPlayed) {
    using Runs_ = std::vector<std::pair<int64_t, bool>>;
    const auto t0 = LoopbackTimeline::Clock::now();
    LoopbackTimeline timeline(kFormat, true, t0);
    // A pause of 800 ms while 300 ms are on their way: 500 ms of it so far.
    EXPECT_EQ(Runs(timeline.Place(Sound(0), false, t0 + 800ms, 300ms)), (Runs_{{500, false}}));
    // 100 ms of sound read at 1500 ms whose newest part reached the monitor 400 ms earlier: it
    // began at 1000 ms.
    EXPECT_EQ(Runs(timeline.Place(Sound(100), false, t0 + 1500ms, 400ms)), (Runs_{{500, false}, {100, true}}));
}
