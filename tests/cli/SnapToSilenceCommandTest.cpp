// cadenzo-cli split --snap-to-silence: the parts written start in the pauses near the cut lines,
// a line without a pause nearby stays, and the option's usage errors.
#include "support/AudioFixtures.h"
#include "support/ExternalDecoders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;

namespace {

constexpr double kFrameMs = 1152 * 1000.0 / 44100;
// The encoder's delay (lame: 576 + 529 samples) shifts the pauses in the decoded sound.
constexpr double kEncoderDelayMs = 1105 * 1000.0 / 44100;

class SnapToSilenceCommandTest : public ::testing::Test {
protected:
    // 20 s of tones with pauses of 500 ms around 4 s, 11.5 s and 16 s.
    SnapToSilenceCommandTest() {
        EXPECT_GT(EncodeToneMp3(input,
                                {{3.75, 440, 0.5}, {0.5, 0, 0}, {7.0, 523, 0.5}, {0.5, 0, 0},
                                 {4.0, 440, 0.5}, {0.5, 0, 0}, {3.75, 587, 0.5}},
                                Mp3Spec{}),
                  0);
    }
    int Split(const std::string& options) {
        std::filesystem::remove_all(parts);
        return RunCommand(BuiltProgram("cli/cadenzo-cli") + " split " + input + " -o " + parts + " " + options +
                          " --quiet 2>/dev/null");
    }
    // Where each written part starts in the source (ms), from the frames ffprobe counts in the
    // parts before it.
    std::vector<double> PartStarts(int count) {
        std::vector<double> starts;
        int64_t frames = 0;
        for (int k = 1; k <= count; ++k) {
            starts.push_back(static_cast<double>(frames) * kFrameMs);
            const ProbedStream probed = ProbeWithFfprobe(parts + "/song-0" + std::to_string(k) + ".mp3");
            EXPECT_GT(probed.frames, 0) << k;
            frames += probed.frames;
        }
        return starts;
    }

    TempDir dir;
    std::string input = dir.File("song.mp3");
    std::string parts = dir.File("parts");
};

TEST_F(SnapToSilenceCommandTest, EqualPartsStartInThePauses) {
    ASSERT_EQ(Split("--parts 4 --snap-to-silence 3"), 0);
    const std::vector<double> starts = PartStarts(4);
    const double middles[] = {4000, 11500, 16000};
    for (int k = 1; k < 4; ++k)
        EXPECT_NEAR(starts[k], middles[k - 1] + kEncoderDelayMs, 50.0) << "part " << k + 1;
}

TEST_F(SnapToSilenceCommandTest, ALineWithoutAPauseNearbyStays) {
    // 7.5 s: the pauses are 3.5 s and 4 s away, outside a window of 2 s.
    ASSERT_EQ(Split("--at 7500 --snap-to-silence 2"), 0);
    const std::vector<double> starts = PartStarts(2);
    EXPECT_NEAR(starts[1], 7500, kFrameMs);
}

TEST_F(SnapToSilenceCommandTest, UsageErrors) {
    for (const char* options : {"--parts 4 --snap-to-silence 0", "--parts 4 --snap-to-silence x",
                                "--silence --snap-to-silence 3"})
        EXPECT_EQ(Split(options), 2) << options;
}

}  // namespace
