// The whole-file peak table: four threads building one entry per frame, its progress, and the
// table operations that drawing, level detection and recording use.
#include "formats/CMP3Info.h"
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "playback/PreDecoderMP3.h"
#include "playback/PreDecodingRun.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace testsupport;

namespace {

// Keeps every value it is given and the thread that gave it.
class RecordingProgress : public IProgressSink {
public:
    int64_t GetValue() const override { return m_value; }
    void SetValue(int64_t value) override {
        m_value = value;
        values.push_back(value);
        if (std::this_thread::get_id() != owner)
            foreignThread = true;
    }
    std::vector<int64_t> values;
    std::thread::id owner = std::this_thread::get_id();
    bool foreignThread = false;

private:
    int64_t m_value = 0;
};

}  // namespace

TEST(PreDecoderMP3, EveryFrameOfASteadyToneGetsALoudEntry) {
    // 12 s: each quarter holds more than one batch of 100 frames, so both the quarter and the
    // batch boundaries are crossed.
    TempDir dir;
    const std::string path = dir.File("tone.mp3");
    ASSERT_GT(EncodeToneMp3(path, {{12.0, 440, 0.5}}, Mp3Spec{}), 0);
    ConsolePromptSink prompt(nullptr);
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, true, nullptr));
    const PeakTable& table = controller.GetOverviewPeaks();
    ASSERT_EQ(table.size(), controller.FrameCount());
    ASSERT_GT(table.size(), 4 * PreDecoderMP3::kBatchFrames);
    // The encoder's start-up delay and the end padding are quiet; everything between is tone.
    for (size_t i = 3; i + 2 < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(table[i].low, 90);
        EXPECT_GT(table[i].high, 166);
    }
}

TEST(PreDecoderMP3, ADamagedFrameSilencesOnlyItsNeighbourhood) {
    TempDir dir;
    const std::string path = dir.File("tone.mp3");
    ASSERT_GT(EncodeToneMp3(path, {{12.0, 440, 0.5}}, Mp3Spec{}), 0);
    CMP3Info info;
    ASSERT_TRUE(info.Scan(path, 0, false, nullptr));
    // Frame 200 turns into an MPEG-2.5 header: 11025 Hz, which the decoder refuses mid-stream.
    auto bytes = ReadAll(path);
    bytes[static_cast<size_t>(info.FrameOffset(200)) + 1] = 0xE3;
    WriteAll(path, bytes);

    ConsolePromptSink prompt(nullptr);
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, true, nullptr));
    const PeakTable& table = controller.GetOverviewPeaks();
    ASSERT_EQ(table.size(), controller.FrameCount());
    size_t quiet = 0;
    for (size_t i = 3; i + 2 < table.size(); ++i)
        quiet += table[i].low > 90 ? 1 : 0;
    EXPECT_LE(quiet, 4u);
}

TEST(PreDecoderMP3, ThreeFrameFileGivesThreeEntries) {
    TempDir dir;
    const std::string longPath = dir.File("long.mp3");
    ASSERT_GT(EncodeToneMp3(longPath, {{1.0, 440, 0.5}}, Mp3Spec{}), 3);
    CMP3Info info;
    ASSERT_TRUE(info.Scan(longPath, 0, false, nullptr));
    const auto bytes = ReadAll(longPath);
    const std::string path = dir.File("three.mp3");
    WriteAll(path, std::vector<uint8_t>(bytes.begin() + info.FrameOffset(0), bytes.begin() + info.FrameOffset(3)));

    ConsolePromptSink prompt(nullptr);
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, true, nullptr));
    EXPECT_EQ(controller.FrameCount(), 3u);
    // The first quarter [0, 0) is empty: the extra workers take all three frames.
    EXPECT_EQ(controller.GetOverviewPeaks().size(), 3u);
    EXPECT_TRUE(prompt.Errors().empty());
}

TEST(PreDecoderMP3, AFilledTableIsNotDecodedAgain) {
    TempDir dir;
    const std::string path = dir.File("song.mp3");
    ASSERT_GT(EncodeToneMp3(path, {{1.0, 440, 0.5}}, Mp3Spec{}), 0);
    ConsolePromptSink prompt(nullptr);
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, true, nullptr));
    const PeakTable before = controller.GetOverviewPeaks();

    // The file now holds twice as many frames of silence; the reopened source keeps its table.
    ASSERT_GT(EncodeToneMp3(path, {{2.0, 0, 0}}, Mp3Spec{}), 0);
    ASSERT_TRUE(controller.Open(path, true, nullptr));
    EXPECT_GT(controller.FrameCount(), before.size());
    EXPECT_EQ(controller.GetOverviewPeaks(), before);
}

TEST(PreDecoderMP3, RunFillsOneHundredProgressUnitsOnTheCallingThread) {
    TempDir dir;
    const std::string path = dir.File("song.mp3");
    ASSERT_GT(EncodeToneMp3(path, {{3.0, 440, 0.5}}, Mp3Spec{}), 0);
    CMP3Info info;
    ASSERT_TRUE(info.Scan(path, 0, false, nullptr));
    PreDecoderMP3 own(info, Mpg123Instance::Shared());
    RecordingProgress progress;
    progress.SetValue(300);
    ConsolePromptSink prompt(nullptr);
    ASSERT_TRUE(RunFourWayPreDecoding(own, info, path, static_cast<int64_t>(ReadAll(path).size()),
                                      &progress, prompt));
    EXPECT_EQ(progress.GetValue(), 400);
    for (int64_t value : progress.values) {
        EXPECT_GE(value, 300);
        EXPECT_LE(value, 400);
    }
    EXPECT_FALSE(progress.foreignThread);
    EXPECT_EQ(static_cast<size_t>(own.GetEntryCount()), info.FrameTableSize());
}

TEST(PreDecoderMP3, AFailedWorkerKeepsItsShareOnTheZeroLine) {
    TempDir dir;
    const std::string path = dir.File("song.mp3");
    ASSERT_GT(EncodeToneMp3(path, {{3.0, 440, 0.5}}, Mp3Spec{}), 0);
    CMP3Info info;
    ASSERT_TRUE(info.Scan(path, 0, false, nullptr));
    const auto frames = static_cast<int64_t>(info.FrameTableSize());
    ASSERT_GT(frames, 40);

    // A worker whose file cannot be read: its share is still there, at the zero line, so the
    // entries joined after it keep their frames.
    PreDecoderMP3 worker(info, Mpg123Instance::Create());
    worker.SetRange(10, 40);
    ASSERT_TRUE(worker.Start(dir.File("gone.mp3"), 1000));
    EXPECT_EQ(worker.Join(), PreDecoderMP3::kCannotStart);
    EXPECT_EQ(worker.Entries(), PeakTable(30, PeakEntry{128, 128}));

    // The same for a whole run: every frame keeps an entry.
    PreDecoderMP3 own(info, Mpg123Instance::Shared());
    ConsolePromptSink prompt(nullptr);
    ASSERT_TRUE(RunFourWayPreDecoding(own, info, dir.File("gone.mp3"), 1000, nullptr, prompt));
    EXPECT_EQ(own.Entries(), PeakTable(static_cast<size_t>(frames), PeakEntry{128, 128}));
}

TEST(PreDecoderMP3, TableQueries) {
    CMP3Info info;
    PreDecoderMP3 table(info, nullptr);
    // Nothing to report yet; level detection takes (-1, -1) as a failure.
    EXPECT_EQ(table.GetMinMax(0, 10), std::make_pair(-1, -1));
    std::vector<PeakEntry> columns;
    EXPECT_FALSE(table.GetColumns(0, 100, 10, 10.0, columns));

    table.AppendEntries({{100, 150}, {90, 140}, {120, 200}});
    EXPECT_EQ(table.GetMinMax(0, 2), std::make_pair(90, 150));
    EXPECT_EQ(table.GetMinMax(1, 10), std::make_pair(90, 200));  // limited to the table's end
    // An empty range has no level, whatever was asked before (a fragment shorter than a frame).
    EXPECT_EQ(table.GetMinMax(3, 1), std::make_pair(-1, -1));
    EXPECT_EQ(table.GetMinMax(1, 0), std::make_pair(-1, -1));

    // Entries of 10 ms. Columns inside one entry show it, wider ones merge, and columns past the
    // end of a table that is still growing repeat its last entry.
    ASSERT_TRUE(table.GetColumns(0, 60, 6, 10.0, columns));
    const std::vector<PeakEntry> oneEach = {{100, 150}, {90, 140}, {120, 200},
                                            {120, 200}, {120, 200}, {120, 200}};
    EXPECT_EQ(columns, oneEach);
    columns.clear();
    ASSERT_TRUE(table.GetColumns(0, 40, 2, 10.0, columns));
    EXPECT_EQ(columns, (std::vector<PeakEntry>{{90, 150}, {120, 200}}));
    columns.clear();
    ASSERT_TRUE(table.GetColumns(12, 16, 2, 10.0, columns));
    EXPECT_EQ(columns, (std::vector<PeakEntry>{{90, 140}, {90, 140}}));
}

TEST(PreDecoderMP3, ARecordingAppendsWhileTheTableIsRead) {
    CMP3Info info;
    PreDecoderMP3 table(info, nullptr);
    constexpr int kAppends = 2000;
    std::thread recorder([&] {
        for (int i = 0; i < kAppends; ++i)
            table.AppendEntries({{100, 150}, {90, 160}});
    });
    std::vector<PeakEntry> columns;
    while (table.GetEntryCount() < 2 * kAppends) {
        table.GetMinMax(0, 1 << 20);
        columns.clear();
        table.GetColumns(0, 1000, 10, 10.0, columns);
    }
    recorder.join();
    EXPECT_EQ(table.GetMinMax(0, 2 * kAppends), std::make_pair(90, 160));
}
