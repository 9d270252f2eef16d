/*
 * Exercises MP3Receiver through a fixture whose SetUp configures the receiver and whose
 * StartRecording turns recording on and keeps the output path, which TearDown deletes. Feed cuts a
 * generated signal into 100 ms chunks and hands them to Receive, standing in for the device
 * capture. Each test then decodes the file or inspects the receiver and controller state: silence
 * skipping, the pre-record buffer leading the file, failure on unusable input, the controller's
 * peak table keeping pace with the file, and recovery after a failed start.
 */
#include "recording/MP3Receiver.h"

#include "support/RecordingTestSupport.h"
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "formats/WavParser.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using testsupport::ToneSegment;

namespace {

// 4410 frames times two channels gives 8820 int16 values per chunk, passed to Receive as 17640
// bytes.
constexpr size_t kChunkValues = 4410 * 2;  // 100 ms of 44100 Hz stereo

// Feeds the signal in 100 ms chunks, as the device capture delivers it.
void Feed(MP3Receiver& receiver, const std::vector<ToneSegment>& segments) {
    auto pcm = testsupport::MakePcm(segments, 44100, 2);
    // Only whole chunks are fed, so a signal that does not end on a 100 ms boundary loses its last
    // partial chunk.
    for (size_t at = 0; at + kChunkValues <= pcm.size(); at += kChunkValues)
        receiver.Receive(reinterpret_cast<const uint8_t*>(pcm.data() + at), kChunkValues * 2, kCdFormat);
}

// Lengths (in sample frames) of the runs of silence in the left channel longer than 50 ms.
std::vector<size_t> SilentRuns(const std::vector<int16_t>& stereo) {
    std::vector<size_t> runs;
    size_t run = 0;
    // Stepping by two reads only the left channel of the interleaved samples.
    for (size_t i = 0; i < stereo.size(); i += 2) {
        // A value under 100 in magnitude counts as silent, which leaves room for the encoder's
        // small residue around digital zero.
        if (std::abs(stereo[i]) < 100) {
            ++run;
            continue;
        }
        // 2205 frames is 50 ms at 44100 Hz. A run is only recorded when a loud sample ends it, so
        // silence still open at the end of the buffer is not returned.
        if (run > 2205)
            runs.push_back(run);
        run = 0;
    }
    return runs;
}

class MP3ReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is local to SetUp and only used to check that configuring reports no errors.
        ConsolePromptSink prompt;
        ASSERT_TRUE(receiver.Configure(&prompt));
        EXPECT_TRUE(prompt.Errors().empty());
    }
    void TearDown() override {
        if (!path.empty())
            std::remove(path.c_str());
    }
    void StartRecording() {
        ASSERT_TRUE(receiver.SetRecording(true));
        path = receiver.GetOutputPath();
        ASSERT_FALSE(path.empty());
        // rfind at position 0 returning 0 means the file name starts with CZR.
        EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("CZR", 0), 0u);
        EXPECT_EQ(receiver.GetState(), IReceiver::kRunning);
    }

    MP3Receiver receiver;
    std::string path;
};

}  // namespace

TEST_F(MP3ReceiverTest, SkippingSilenceKeepsTheFirst500msOfEachSilence) {
    receiver.skipSilence = true;
    // The flag is set before Configure is called again, this time with no prompt sink.
    ASSERT_TRUE(receiver.Configure(nullptr));
    StartRecording();
    // 4.2 s go in: the 1.5 s and 0.7 s silences are each cut to 500 ms, which is why two runs of
    // about 22050 frames are expected.
    Feed(receiver, {{1.0, 440.0}, {1.5, 0, 0}, {0.5, 440.0}, {0.7, 0, 0}, {0.5, 440.0}});
    receiver.Finish();
    EXPECT_EQ(receiver.GetState(), IReceiver::kStopped);

    // The decoded samples are interleaved stereo, so half their count is the frame count.
    auto decoded = recordingtest::DecodeMp3(path);
    // 1 + 0.5 + 0.5 + 0.5 + 0.5 s kept; the encoder's delay and held-back tail move it a little.
    EXPECT_NEAR(static_cast<double>(decoded.size() / 2), 3.0 * 44100, 2500);
    auto runs = SilentRuns(decoded);
    ASSERT_EQ(runs.size(), 2u);
    for (size_t run : runs)
        EXPECT_NEAR(static_cast<double>(run), 22050, 1200);
}

TEST_F(MP3ReceiverTest, PreRecordedSoundStartsTheRecording) {
    receiver.preRecordLimitMs = 1500;
    ASSERT_TRUE(receiver.Configure(nullptr));
    ASSERT_TRUE(receiver.SetPreRecording(true));
    // 3 s are fed into a 1.5 s buffer, so only the last 1.5 s, all of it 1000 Hz tone, remain.
    Feed(receiver, {{1.0, 0, 0}, {2.0, 1000.0}});  // the silence falls out of the 1.5 s buffer
    EXPECT_LE(receiver.GetPreRecordBufferMs(), 1500);
    StartRecording();
    EXPECT_NEAR(receiver.GetPreRecordedMs(), 1500, 100);
    // The buffered sound is already written to the file when recording starts, before any further
    // chunk arrives.
    const auto preRecordedBytes = testsupport::ReadAll(path).size();
    EXPECT_GT(preRecordedBytes, 0u);
    Feed(receiver, {{1.0, 500.0}});
    receiver.Finish();

    auto decoded = recordingtest::DecodeMp3(path);
    const size_t oneSecond = 44100 * 2;
    ASSERT_GT(decoded.size(), 2 * oneSecond);
    // The head runs from 0.1 s to 1 s, inside the 1.5 s of pre-recorded tone.
    std::vector<int16_t> head(decoded.begin() + oneSecond / 10, decoded.begin() + oneSecond);
    EXPECT_NEAR(recordingtest::ToneFrequency(head, 44100), 1000.0, 5.0);
    // The last half second comes from the 500 Hz chunks fed after the start.
    std::vector<int16_t> tail(decoded.end() - oneSecond / 2, decoded.end());
    EXPECT_NEAR(recordingtest::ToneFrequency(tail, 44100), 500.0, 5.0);
}

TEST_F(MP3ReceiverTest, UnusableInputEndsTheRecordingAsFailed) {
    StartRecording();
    const uint8_t chunk[16] = {};
    // Format tag 2 is refused by the conversion, so Receive returns false and the running
    // recording turns to kFailed.
    EXPECT_FALSE(receiver.Receive(chunk, sizeof chunk, {44100, 2, 2, 2}));
    EXPECT_EQ(receiver.GetState(), IReceiver::kFailed);

    // A receiver that was never configured can still start and get a file, but its first chunk
    // fails even in kCdFormat. Its file is removed here because TearDown only removes the
    // fixture's path.
    MP3Receiver unconfigured;
    ASSERT_TRUE(unconfigured.SetRecording(true));
    std::string other = unconfigured.GetOutputPath();
    EXPECT_FALSE(unconfigured.Receive(chunk, sizeof chunk, kCdFormat));
    EXPECT_EQ(unconfigured.GetState(), IReceiver::kFailed);
    std::remove(other.c_str());
}

TEST_F(MP3ReceiverTest, TheControllerFollowsTheFileWithOnePeakPerFrame) {
    ConsolePromptSink prompt;
    WavParser wav;
    EXPECT_FALSE(receiver.SetController(&wav));  // an MP3 recording needs an MP3 controller
    Mp3Controller controller(prompt);
    ASSERT_TRUE(receiver.SetController(&controller));
    StartRecording();
    // The signal is a half-scale 440 Hz tone for 1 s, then 1 s of silence, in 20 chunks.
    auto pcm = testsupport::MakePcm({{1.0, 440.0, 0.5}, {1.0, 0, 0}}, 44100, 2);
    for (size_t at = 0; at + kChunkValues <= pcm.size(); at += kChunkValues) {
        receiver.Receive(reinterpret_cast<const uint8_t*>(pcm.data() + at), kChunkValues * 2, kCdFormat);
        ASSERT_EQ(receiver.GetState(), IReceiver::kRunning);
        // After every chunk the pre-decoder holds exactly one peak entry per MP3 frame the
        // controller knows.
        EXPECT_EQ(controller.PreDecoder().GetEntryCount(), static_cast<int64_t>(controller.FrameCount()));
    }
    EXPECT_EQ(controller.GetInfo().path, path);
    const int64_t frames = controller.PreDecoder().GetEntryCount();
    // Two seconds at 44100 Hz is about 76 frames of 1152 samples, so more than 70 are expected.
    ASSERT_GT(frames, 70);
    // A tone at half scale reaches about 64 and 192; silence stays at the zero line.
    for (int64_t j = 5; j < 30; ++j) {
        EXPECT_LE(controller.PreDecoder().GetEntry(j).low, 80) << j;
        EXPECT_GE(controller.PreDecoder().GetEntry(j).high, 176) << j;
    }
    // The last 20 entries lie in the trailing silence, where low and high stay at 127 to 128.
    for (int64_t j = frames - 20; j < frames; ++j) {
        EXPECT_GE(controller.PreDecoder().GetEntry(j).low, 127) << j;
        EXPECT_LE(controller.PreDecoder().GetEntry(j).high, 128) << j;
    }
    receiver.Finish();
}

TEST_F(MP3ReceiverTest, AFailedStartLeavesTheReceiverReadyForTheNext) {
    // Pre-recording is on first, so the capture is already running when the start fails.
    ASSERT_TRUE(receiver.SetPreRecording(true));
    {
        // No recording file can be made here.
        testsupport::ScopedTmpdir nowhere("/nonexistent/cadenzo-test");
        EXPECT_FALSE(receiver.SetRecording(true));
    }
    EXPECT_FALSE(receiver.IsRecording());
    EXPECT_TRUE(receiver.GetOutputPath().empty());
    // Pre-recording goes on, and the next start works.
    EXPECT_EQ(receiver.GetState(), IReceiver::kRunning);
    StartRecording();
    EXPECT_TRUE(receiver.IsRecording());
}
