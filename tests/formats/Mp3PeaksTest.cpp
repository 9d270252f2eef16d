// Waveform columns of MP3 sources: the peak-table path for wide columns, on-the-spot decoding for
// columns of 30 ms or less, both showing where the file has tone and where it is silent.
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

enum class Level { Loud, Silent };

// Loud: a 0.5 full-scale tone swings about 64 levels either side of 128.
void ExpectLevel(const PeakEntry& column, Level level, size_t index) {
    SCOPED_TRACE(index);
    if (level == Level::Loud) {
        EXPECT_LT(column.low, 90);
        EXPECT_GT(column.high, 166);
    } else {
        EXPECT_GE(column.low, 126);
        EXPECT_LE(column.high, 130);
    }
}

struct Stretch {
    size_t first;
    size_t end;
    Level level;
};

void ExpectLevels(const std::vector<PeakEntry>& columns, const std::vector<Stretch>& stretches) {
    for (const Stretch& stretch : stretches)
        for (size_t i = stretch.first; i < stretch.end; ++i)
            ExpectLevel(columns[i], stretch.level, i);
}

}  // namespace

TEST(Mp3Peaks, ToneAndSilenceShowAtBothZoomPaths) {
    TempDir dir;
    const Mp3Spec specs[] = {
        Mp3Spec{},
        Mp3Spec{.sampleRate = 22050, .mode = Mp3Mode::Mono, .bitrateKbps = 64},
    };
    for (const Mp3Spec& spec : specs) {
        SCOPED_TRACE(spec.sampleRate);
        const std::string path = dir.File("pattern.mp3");
        // Tone 0-2 s, silence 2-4 s, tone 4-6 s.
        ASSERT_GT(EncodeToneMp3(path, {{2.0, 440, 0.5}, {2.0, 0, 0}, {2.0, 440, 0.5}}, spec), 0);
        ConsolePromptSink prompt(nullptr);
        Mp3Controller controller(prompt);
        ASSERT_TRUE(controller.Open(path, true, nullptr));
        EXPECT_EQ(controller.GetOverviewPeaks().size(), controller.FrameCount());
        EXPECT_DOUBLE_EQ(controller.GetOverviewStep(), controller.GetInfo().msPerFrame);

        // Zoomed out: 60 columns of 100 ms from the peak table.
        std::vector<PeakEntry> columns;
        ASSERT_TRUE(controller.GetPeaks(0, 6000, columns, 60, 100.0));
        ASSERT_EQ(columns.size(), 60u);
        ExpectLevels(columns, {{3, 18, Level::Loud}, {22, 38, Level::Silent}, {42, 57, Level::Loud}});

        // Zoomed in across the end of the first tone: 100 columns of 10 ms, decoded.
        columns.clear();
        ASSERT_TRUE(controller.GetPeaks(1500, 2500, columns, 100, 10.0));
        ASSERT_EQ(columns.size(), 100u);
        ExpectLevels(columns, {{0, 45, Level::Loud}, {60, 100, Level::Silent}});

        // Near the start of the file (no frames before the first to prime the decoder with).
        columns.clear();
        ASSERT_TRUE(controller.GetPeaks(100, 300, columns, 20, 10.0));
        ASSERT_EQ(columns.size(), 20u);
        ExpectLevels(columns, {{0, 20, Level::Loud}});
    }
}

TEST(Mp3Peaks, ColumnsOfThirtyMsAndLessAreDecodedWiderOnesReadTheTable) {
    TempDir dir;
    const std::string path = dir.File("tone.mp3");
    ASSERT_GT(EncodeToneMp3(path, {{2.0, 440, 0.5}}, Mp3Spec{}), 0);
    ConsolePromptSink prompt(nullptr);
    Mp3Controller controller(prompt);
    // Opened without pre-decoding, the table is empty: only the decoding path can answer.
    ASSERT_TRUE(controller.Open(path, false, nullptr));
    ASSERT_TRUE(controller.GetOverviewPeaks().empty());
    std::vector<PeakEntry> columns;
    EXPECT_TRUE(controller.GetPeaks(500, 800, columns, 10, 30.0));
    EXPECT_EQ(columns.size(), 10u);
    EXPECT_FALSE(controller.GetPeaks(500, 800, columns, 10, 30.001));

    columns.clear();
    EXPECT_TRUE(controller.GetPeaks(500, 800, columns, 0, 30.0));
    EXPECT_TRUE(columns.empty());
    EXPECT_FALSE(controller.GetPeaks(500, 800, columns, -1, 30.0));
    controller.Close();
    EXPECT_FALSE(controller.GetPeaks(500, 800, columns, 10, 30.0));
}
