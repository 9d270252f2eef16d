// A recording read by the window while the recorder's thread extends it: the window's refresh
// re-reads its length, finds its silences and draws its peaks every few milliseconds while chunks
// arrive. Built a second time under ThreadSanitizer (scripts/run-tsan-tests.sh), where any
// unguarded access of the two threads is reported.
#include "editing/AudioDocument.h"
#include "editing/SourceRegistry.h"
#include "editing/SplitEngine.h"
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "recording/MP3Receiver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int kChunkMs = 100;
constexpr size_t kChunkFrames = 44100 * kChunkMs / 1000;

// 100 ms of 44100 Hz stereo 16-bit: a loud 440 Hz tone, or digital silence.
std::vector<uint8_t> Chunk(bool tone, size_t firstFrame) {
    std::vector<uint8_t> bytes(kChunkFrames * 4, 0);
    if (!tone)
        return bytes;
    for (size_t i = 0; i < kChunkFrames; ++i) {
        const double t = static_cast<double>(firstFrame + i) / 44100.0;
        const auto v = static_cast<int16_t>(16000 * std::sin(2 * M_PI * 440 * t));
        for (int c = 0; c < 2; ++c) {
            bytes[4 * i + 2 * c] = static_cast<uint8_t>(v & 0xFF);
            bytes[4 * i + 2 * c + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
        }
    }
    return bytes;
}

}  // namespace

TEST(GrowingRecording, SilenceDetectionAndDrawingFollowItWhileItGrows) {
    testsupport::TempDir dir;
    testsupport::ScopedTmpdir tmpdir(dir.Path().string());
    ConsolePromptSink prompt(nullptr);
    Mp3Controller controller(prompt);
    MP3Receiver receiver;
    ASSERT_TRUE(receiver.Configure(&prompt));
    ASSERT_TRUE(receiver.SetController(&controller));
    ASSERT_TRUE(receiver.SetRecording(true));

    // 4 s delivered as the capture does, chunk by chunk on its own thread: tone for 1 s, silence
    // for 1 s, tone for 1 s, silence for 1 s.
    std::atomic<bool> delivered{false};
    std::thread capture([&] {
        for (int i = 0; i < 40; ++i) {
            const bool tone = (i / 10) % 2 == 0;
            const auto chunk = Chunk(tone, static_cast<size_t>(i) * kChunkFrames);
            receiver.Receive(chunk.data(), chunk.size(), kCdFormat);
            std::this_thread::sleep_for(15ms);
        }
        delivered = true;
    });

    // The window's refresh of the growing recording.
    SourceRegistry registry(prompt);
    AudioDocument document(registry, 1, "", "Recording");
    const SilenceParams params{-40.0, 500.0, 150.0};
    int refreshes = 0;
    auto refresh = [&] {
        const int64_t duration = controller.CopyInfo().duration;
        if (duration <= 0)
            return RegionList{};
        document.ReplaceFragments({Fragment{&controller, 0, 0, duration}});
        std::vector<PeakEntry> columns;
        document.GetPeaks(0, duration, columns, 200, static_cast<double>(duration) / 200);
        ++refreshes;
        return SplitEngine::DetectSilence(document, params);
    };
    while (!delivered) {
        refresh();
        std::this_thread::sleep_for(2ms);
    }
    capture.join();
    receiver.SetRecording(false);
    const RegionList regions = refresh();
    document.ReplaceFragments({});

    EXPECT_GE(refreshes, 20);
    // The silences from 1 s and from 3 s, each found whole (within a frame and the encoder's delay).
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_NEAR(regions[0].start, 1000, 80);
    EXPECT_NEAR(regions[0].length, 1000, 80);
    EXPECT_NEAR(regions[1].start, 3000, 80);
}
