#include "recording/Recorder.h"

#include "support/RecordingTestSupport.h"
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "recording/IReceiver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <iostream>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XPAudioCapture::LoopbackAvailable())
            GTEST_SKIP() << "no sound server (run under scripts/with-test-services.sh)";
    }

    // Waits (up to 3 s) until the recorder's thread has ended.
    bool WaitUntilIdle(Recorder& recorder) {
        for (int i = 0; i < 60 && (recorder.IsRecording() || recorder.IsPreRecording()); ++i)
            std::this_thread::sleep_for(50ms);
        return !recorder.IsRecording() && !recorder.IsPreRecording();
    }

    // Settings with pre-recording of 2 s, applied: the capture runs in the background.
    void StartPreRecording(Recorder& recorder) {
        RecordingSettings settings;
        settings.usePreRecording = true;
        settings.preRecordLength = 2000;
        ApplyRecorderSettings(recorder, settings, &prompt);
    }

    testsupport::TempDir tmp;
    testsupport::ScopedTmpdir tmpdir{tmp.Path().string()};
    ConsolePromptSink prompt{stderr};
};

double FrequencyOf(const std::vector<int16_t>& decoded, double fromSeconds, double toSeconds) {
    const auto at = [&](double s) {
        return decoded.begin() + std::min<ptrdiff_t>(decoded.size(), static_cast<ptrdiff_t>(s * 44100) * 2);
    };
    return recordingtest::ToneFrequency(std::vector<int16_t>(at(fromSeconds), at(toSeconds)), 44100);
}

}  // namespace

TEST_F(RecorderTest, LoopbackRecordingGrowsWhileRecordingAndHoldsTheTone) {
    Recorder recorder;
    ASSERT_TRUE(recorder.ApplySettings(RecordingSettings{}, &prompt));
    EXPECT_TRUE(recorder.GetSettings().isStereoMixLine);
    Mp3Controller controller(prompt);
    recordingtest::TonePlayer tone(1000.0, 10.0);
    recordingtest::WaitUntilPlaying();

    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(recorder.StartRecording(&controller));
    EXPECT_TRUE(recorder.IsRecording());
    EXPECT_EQ(recorder.GetController(), &controller);
    EXPECT_TRUE(recorder.StartRecording(&controller));  // already recording: nothing changes
    std::vector<size_t> frames;
    std::vector<int64_t> peaks;
    for (int i = 0; i < 8; ++i) {
        std::this_thread::sleep_for(500ms);
        frames.push_back(controller.FrameCount());
        peaks.push_back(controller.PreDecoder().GetEntryCount());
    }
    recorder.StopRecording();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_FALSE(recorder.CaptureFailed());

    // The frame table grew during the recording, not only at its end.
    const auto growths = [](const auto& values) {
        int n = 0;
        for (size_t i = 1; i < values.size(); ++i)
            n += values[i] > values[i - 1];
        return n;
    };
    EXPECT_GE(growths(frames), 2);
    EXPECT_GE(growths(peaks), 2);
    EXPECT_EQ(controller.PreDecoder().GetEntryCount(), static_cast<int64_t>(controller.FrameCount()));
    const std::string path = controller.GetInfo().path;
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("CZR", 0), 0u);
    ASSERT_TRUE(controller.Refresh());
    // The whole stretch from start to stop, less the server's start-up on a loaded machine.
    const double seconds = controller.GetInfo().duration / 1000.0;
    EXPECT_LE(seconds, elapsed + 0.1);
    EXPECT_GE(seconds, elapsed - 1.2);
    auto decoded = recordingtest::DecodeMp3(path);
    EXPECT_NEAR(FrequencyOf(decoded, 0.5, seconds), 1000.0, 5.0);
}

TEST_F(RecorderTest, PreRecordedSoundBeginsTheRecording) {
    Recorder recorder;
    StartPreRecording(recorder);
    EXPECT_TRUE(recorder.IsPreRecording());
    EXPECT_FALSE(recorder.IsRecording());
    Mp3Controller controller(prompt);
    {
        recordingtest::TonePlayer tone(1000.0, 10.0);
        std::this_thread::sleep_for(4000ms);
        ASSERT_TRUE(recorder.StartRecording(&controller));
    }
    EXPECT_NEAR(recorder.GetPreRecordedMs(), 2000, 150);
    {
        recordingtest::TonePlayer tone(500.0, 10.0);
        std::this_thread::sleep_for(2500ms);
        recorder.StopRecording();
    }
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_TRUE(recorder.IsPreRecording());  // the capture goes on for the next recording
    recorder.StopPreRecording();
    EXPECT_TRUE(WaitUntilIdle(recorder));

    auto decoded = recordingtest::DecodeMp3(controller.GetInfo().path);
    EXPECT_NEAR(FrequencyOf(decoded, 0.2, 1.6), 1000.0, 5.0);
    const double seconds = decoded.size() / 2 / 44100.0;
    EXPECT_NEAR(FrequencyOf(decoded, seconds - 1.0, seconds), 500.0, 5.0);
}

TEST_F(RecorderTest, AnInputThatVanishedFailsTheCapture) {
    std::string out;
    testsupport::RunCommand("pactl load-module module-null-source source_name=czgone 'description=\"Gone Mic\"'", &out);
    RecordingSettings settings;
    settings.inputDeviceName = "Gone Mic";
    settings.inputLineName = "Gone Mic";
    settings.isStereoMixLine = false;
    Recorder recorder;
    ASSERT_TRUE(recorder.ApplySettings(settings, &prompt));
    EXPECT_EQ(recorder.GetSettings(), settings);
    testsupport::RunCommand("pactl unload-module " + std::to_string(std::stoi(out)));

    Mp3Controller controller(prompt);
    ASSERT_TRUE(recorder.StartRecording(&controller));
    EXPECT_TRUE(WaitUntilIdle(recorder));
    EXPECT_TRUE(recorder.CaptureFailed());
    EXPECT_EQ(controller.GetInfo().duration, 0u);
}

TEST_F(RecorderTest, OnlyMp3RecordingsHaveAReceiver) {
    RecordingSettings settings;
    settings.recordFormat = 1;
    Recorder recorder;
    EXPECT_FALSE(recorder.ApplySettings(settings, &prompt));
    Mp3Controller controller(prompt);
    EXPECT_FALSE(recorder.StartRecording(&controller));
    EXPECT_EQ(recorder.GetPreRecordedMs(), -1);
    recorder.SetLevel(250);
    EXPECT_EQ(recorder.GetSettings().recordLevel, 100);
}

TEST_F(RecorderTest, QuickStartsAndStopsFromAnotherThreadLoseNoFile) {
    Recorder recorder;
    ASSERT_TRUE(recorder.ApplySettings(RecordingSettings{}, &prompt));
    recordingtest::TonePlayer tone(440.0, 20.0);
    constexpr int kRounds = 12;
    std::vector<std::string> recorded;
    std::thread controllerThread([&] {
        std::mt19937 random(7);
        for (int i = 0; i < kRounds; ++i) {
            Mp3Controller controller(prompt);
            ASSERT_TRUE(recorder.StartRecording(&controller)) << i;
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1200));
            recorder.StopRecording();
            ASSERT_FALSE(recorder.IsRecording()) << i;
            if (!controller.GetInfo().path.empty())
                recorded.push_back(controller.GetInfo().path);
        }
    });
    controllerThread.join();
    // Every recording that got sound kept its file; the ones stopped before any left nothing.
    EXPECT_FALSE(recorded.empty());
    for (const std::string& path : recorded)
        EXPECT_GT(std::filesystem::file_size(path), 0u) << path;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.Path()))
        files += entry.path().filename().string().rfind("CZR", 0) == 0;
    EXPECT_EQ(files, static_cast<int>(recorded.size()));
}

// The first stereo sample, in seconds, whose left value is louder than a quiet tone would be.
static double SoundOnset(const std::vector<int16_t>& decoded) {
    for (size_t i = 0; i < decoded.size(); i += 2)
        if (std::abs(decoded[i]) > 3000)
            return static_cast<double>(i / 2) / 44100.0;
    return -1.0;
}

// What parec records from the null sink's monitor over the same seconds: the reference for where
// a tone really is (the test server's monitor may deliver late or less than real time).
class ParecReference {
public:
    explicit ParecReference(const std::string& path) : m_path(path) {
        m_pid = ::fork();
        if (m_pid == 0) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::execlp("parec", "parec", "--latency-msec=20", "--device=nullsink.monitor", "--raw",
                     "--format=s16le", "--rate=44100", "--channels=2", nullptr);
            ::_exit(127);
        }
    }
    std::vector<int16_t> Stop() {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        const auto bytes = testsupport::ReadAll(m_path);
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

private:
    std::string m_path;
    pid_t m_pid;
};

TEST_F(RecorderTest, LoopbackRecordingKeepsItsTimelineThroughSilence) {
    // The output plays nothing for the first second; the recording still lasts as long as it ran
    // and the tone starts at the first second, no later than where parec, recording the same
    // seconds, hears it start.
    Recorder recorder;
    ASSERT_TRUE(recorder.ApplySettings(RecordingSettings{}, &prompt));
    Mp3Controller controller(prompt);
    ParecReference reference(tmp.File("reference.raw"));
    // Made before the clock starts (making it takes a while), played at the first second.
    recordingtest::TonePlayer tone(1000.0, 10.0, 0.5, false);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(recorder.StartRecording(&controller));
    std::this_thread::sleep_until(started + 1000ms);
    auto stopped = started;
    {
        tone.Play();
        std::this_thread::sleep_until(started + 3000ms);
        stopped = std::chrono::steady_clock::now();
        recorder.StopRecording();
    }
    const auto heard = reference.Stop();
    const auto referenceEnd = std::chrono::steady_clock::now();
    const double ran = std::chrono::duration<double>(stopped - started).count();
    ASSERT_FALSE(controller.GetInfo().path.empty());
    const auto decoded = recordingtest::DecodeMp3(controller.GetInfo().path);
    const double seconds = decoded.size() / 2 / 44100.0;
    EXPECT_NEAR(seconds, ran, 0.15);
    // Where the tone started, on the clock of this test: parec's recording ends when it is stopped
    // (it may start late), ours starts when the recording was started.
    const double heardSeconds = heard.size() / 2 / 44100.0;
    const double toneInReference =
        std::chrono::duration<double>(referenceEnd - started).count() - (heardSeconds - SoundOnset(heard));
    std::cout << "recording " << seconds << " s of " << ran << " s, tone from " << SoundOnset(decoded)
              << " s; parec heard it from " << toneInReference << " s\n";
    // The tone is placed where it was played, after the first second of silence: at 1 s when the
    // server played it on time. parec's own start and the test server's slow deliveries put its
    // tone later, never earlier; a busy machine may make the server itself play the tone late, and
    // then the tone belongs where parec heard it.
    const double onset = SoundOnset(decoded);
    EXPECT_GT(onset, 1.0 - 0.15);
    EXPECT_LT(onset, std::max(1.0, toneInReference) + 0.15);
    EXPECT_NEAR(FrequencyOf(decoded, onset + 0.3, seconds - 0.3), 1000.0, 5.0);
}

TEST_F(RecorderTest, StoppingWithPreRecordingKeepsTheLastSecondInTheFile) {
    Recorder recorder;
    StartPreRecording(recorder);
    Mp3Controller controller(prompt);
    ASSERT_TRUE(recorder.StartRecording(&controller));
    {
        recordingtest::TonePlayer tone(500.0, 10.0);
        std::this_thread::sleep_for(1500ms);
    }
    {
        recordingtest::TonePlayer tone(1000.0, 10.0);
        std::this_thread::sleep_for(1200ms);
        recorder.StopRecording();
    }
    EXPECT_TRUE(recorder.IsPreRecording());
    recorder.StopPreRecording();
    EXPECT_TRUE(WaitUntilIdle(recorder));
    const auto decoded = recordingtest::DecodeMp3(controller.GetInfo().path);
    const double seconds = decoded.size() / 2 / 44100.0;
    // The tone of the last second before the stop is the file's end.
    EXPECT_NEAR(FrequencyOf(decoded, seconds - 0.9, seconds - 0.1), 1000.0, 5.0);
}

TEST_F(RecorderTest, AStoredLevelOutOfRangeIsLimited) {
    RecordingSettings settings;
    settings.recordLevel = -1;
    Recorder recorder;
    ASSERT_TRUE(recorder.ApplySettings(settings, &prompt));
    EXPECT_EQ(recorder.GetSettings().recordLevel, 0);
    settings.recordLevel = 1000;
    ASSERT_TRUE(recorder.ApplySettings(settings, &prompt));
    EXPECT_EQ(recorder.GetSettings().recordLevel, 100);
}
