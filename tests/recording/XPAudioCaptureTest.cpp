/*
 * Tests the sound-server capture against the test server: listing sources and their lines, failing
 * cleanly on unknown devices or lines, driving a source's mute and volume from the capture level,
 * delivering a played tone in order and in the server's own format, and giving up on a stopped
 * server within the time limit. A fixture loads a null source named czmic for each test, skips
 * when no server answers, and points the capture at a CollectingReceiver. Helpers run the capture
 * on a thread for a fixed time, count the program's open source-outputs with pactl, and turn
 * collected bytes into 16-bit samples. Server state that a test changes is put back by RAII
 * holders or by explicit pactl calls.
 */
#include "recording/XPAudioCapture.h"

#include "CollectingReceiver.h"
#include "recording/CaptureDevice.h"
#include "recording/PcmConversion.h"
#include "recording/PulseContext.h"
#include "recording/PulseRecordStream.h"
#include "support/RecordingTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

using testsupport::RunCommand;

namespace {

// Loads a module into the test sound server for one test.
class ServerModule {
public:
    // On success pactl prints the new module's index, which is parsed into m_index; a failed
    // command leaves it at -1.
    explicit ServerModule(const std::string& arguments) {
        std::string out;
        if (RunCommand("pactl load-module " + arguments, &out) == 0)
            m_index = std::stoi(out);
    }
    // Unloads only a module this object loaded, so a failed load leaves the server as it was.
    ~ServerModule() {
        if (m_index >= 0)
            RunCommand("pactl unload-module " + std::to_string(m_index));
    }
    bool Loaded() const { return m_index >= 0; }

private:
    int m_index = -1;
};

// The pointer points into sources and is valid only while that vector lives; names must match
// exactly.
const PulseSource* SourceNamed(const std::vector<PulseSource>& sources, const std::string& name) {
    for (const PulseSource& s : sources)
        if (s.name == name)
            return &s;
    return nullptr;
}

// The program's streams and connections still open on the server.
int OpenCaptureStreams() {
    std::string out;
    // The exit status is ignored because grep -c exits non-zero when it counts no matches, yet
    // still prints 0 for atoi to read.
    RunCommand("pactl list source-outputs | grep -c 'application.name = \"Cadenzo\"'", &out);
    return std::atoi(out.c_str());
}

// Runs the capture on its own thread for the given time, then stops it.
bool RunFor(XPAudioCapture& capture, std::chrono::milliseconds time) {
    bool result = false;
    // Run blocks until Stop; result is written on the runner thread and read only after join, so
    // the two threads never touch it at once.
    std::thread runner([&] { result = capture.Run(); });
    std::this_thread::sleep_for(time);
    capture.Stop();
    runner.join();
    return result;
}

std::vector<int16_t> AsSamples(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    // An odd trailing byte is dropped, e.g. 5 bytes give 2 samples from 4 bytes; the bytes are
    // read in the host's byte order.
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

class XPAudioCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XPAudioCapture::LoopbackAvailable())
            GTEST_SKIP() << "no sound server (run under scripts/with-test-services.sh)";
        // A failed assertion here ends SetUp, so the test body does not run without the source.
        ASSERT_TRUE(mic.Loaded());
        capture.SetReceiver(&receiver);
    }

    // Declared before capture, so the source exists when the capture is built and is unloaded only
    // after the capture is destroyed.
    ServerModule mic{"module-null-source source_name=czmic 'description=\"Test Mic\"'"};
    CollectingReceiver receiver;
    XPAudioCapture capture;
};

}  // namespace

TEST_F(XPAudioCaptureTest, ListsSourcesThatAreNotMonitorsWithTheirLines) {
    auto devices = capture.GetDeviceNames();
    EXPECT_NE(std::find(devices.begin(), devices.end(), "Test Mic"), devices.end());
    for (const std::string& name : devices)
        EXPECT_EQ(name.find("Monitor of"), std::string::npos) << name;
    EXPECT_TRUE(capture.HasDevice("Test Mic"));
    // Device names are matched case-sensitively.
    EXPECT_FALSE(capture.HasDevice("test mic"));  // exact names
    // A source without ports offers itself as its one line.
    EXPECT_EQ(capture.GetLineNames("Test Mic"), std::vector<std::string>{"Test Mic"});
    EXPECT_TRUE(capture.HasLine("Test Mic", "Test Mic"));
    EXPECT_TRUE(capture.GetLineNames("No Such Device").empty());
    EXPECT_EQ(capture.FindStereoMixLine("Test Mic"), "Test Mic");
    EXPECT_EQ(capture.FindStereoMixLine("No Such Device"), "");
}

TEST(FindStereoMixLine, RecognisesTheLinesThatCarryWhatIsPlayed) {
    struct Case {
        std::vector<std::string> lines;
        std::string expected;
    };
    // The expected values show letter case and run-together words still match ("STEREOMIX input",
    // "WaveOut Mix"), that with two Wave-Out variants the first listed one wins, and that no
    // candidate gives an empty string.
    const Case cases[] = {
        {{"Microphone", "Stereo Mix"}, "Stereo Mix"},
        {{"Microphone", "What U Hear"}, "What U Hear"},
        {{"STEREOMIX input"}, "STEREOMIX input"},
        {{"Line", "Wave-Out Mix", "Wave Out Mix"}, "Wave-Out Mix"},
        {{"WaveOut Mix"}, "WaveOut Mix"},
        {{"Line In", "Microphone"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IAudioCapture::MatchStereoMixLine(c.lines), c.expected) << c.expected;
}

TEST_F(XPAudioCaptureTest, MissingDeviceOrLineFailsAndLeavesNothingOpen) {
    struct Case {
        std::string device, line, error;
    };
    const Case cases[] = {
        {"No Such Device", "Line", "Device not found."},
        {"Test Mic", "No Such Line", "Mixer's line not found."},
        {"", "", ""},
    };
    // Without the stereo-mix line the device and line names set below are what Run looks up.
    capture.SetStereoMixLine(false);
    for (const Case& c : cases) {
        capture.SetDeviceName(c.device);
        capture.SetLineName(c.line);
        receiver.SetRecording(true);
        EXPECT_FALSE(capture.Run()) << c.error;
        EXPECT_EQ(capture.GetState(), XPAudioCapture::kFailed) << c.error;
        // The third case expects failure with an empty error text when both names are empty.
        EXPECT_EQ(capture.GetLastError(), c.error);
    }
    // Each of the three failed runs still reports finishing once, and none delivered data.
    EXPECT_EQ(receiver.finished, 3);
    EXPECT_TRUE(receiver.sizes.empty());
    EXPECT_EQ(OpenCaptureStreams(), 0);
}

TEST_F(XPAudioCaptureTest, RecordingALineUnmutesItAndFollowsTheLevel) {
    // Starts the source muted at 30% so the test can see the capture change both.
    RunCommand("pactl set-source-mute czmic 1 && pactl set-source-volume czmic 30%");
    capture.SetStereoMixLine(false);
    capture.SetDeviceName("Test Mic");
    capture.SetLineName("Test Mic");
    capture.SetLevel(100);

    std::thread runner([&] { capture.Run(); });
    // Opens its own connection each time so it reads the server's current state; a missing czmic
    // yields (1, muted), which fails both checks below.
    auto volumeNow = [] {
        PulseContext server;
        std::vector<PulseSource> sources;
        server.Connect();
        server.ListSources(sources);
        const PulseSource* s = SourceNamed(sources, "czmic");
        return s ? std::make_pair(s->volume, s->muted) : std::make_pair(1u, true);
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    auto [full, muted] = volumeNow();
    // A level of 100 is expected to become the server's normal full volume, 0x10000.
    EXPECT_EQ(full, 0x10000u);
    EXPECT_FALSE(muted);
    EXPECT_EQ(OpenCaptureStreams(), 1);

    capture.SetLevel(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // The 800 ms wait lets the running capture pass level 0 on to the source.
    EXPECT_EQ(volumeNow().first, 0u);
    capture.Stop();
    runner.join();

    EXPECT_EQ(capture.GetState(), XPAudioCapture::kEnded);
    EXPECT_EQ(OpenCaptureStreams(), 0);
    ASSERT_FALSE(receiver.sizes.empty());
    for (size_t i = 0; i < receiver.sizes.size(); ++i) {
        // 17640 bytes is 44100 Hz × 2 channels × 2 bytes × 0.1 s, so every chunk is a tenth of a
        // second of CD audio.
        EXPECT_EQ(receiver.sizes[i], 17640u);
        EXPECT_EQ(receiver.formats[i], kCdFormat);
    }
    capture.SetLevel(150);
    // 150 is refused: the level stays at the 0 set before.
    EXPECT_EQ(capture.GetLevel(), 0);
}

TEST_F(XPAudioCaptureTest, DeviceCaptureDeliversTheToneInOrder) {
    // A virtual source fed by the null sink's monitor, described as ToneMic, lets device capture
    // record what the tone player plays.
    ServerModule virtualMic{
        "module-virtual-source source_name=czvirt master=nullsink.monitor "
        "source_properties=device.description=ToneMic"};
    ASSERT_TRUE(virtualMic.Loaded());
    capture.SetStereoMixLine(false);
    capture.SetDeviceName("ToneMic");
    capture.SetLineName("ToneMic");
    capture.SetLevel(100);
    recordingtest::TonePlayer tone(1000.0, 10.0);
    recordingtest::WaitUntilPlaying();
    EXPECT_TRUE(RunFor(capture, std::chrono::milliseconds(2000)));

    ASSERT_GE(receiver.sizes.size(), 8u);
    auto samples = AsSamples(receiver.data);
    // Skip the start, where the tone may not have reached the source yet.
    std::vector<int16_t> steady(samples.begin() + 4410 * 2 * 3, samples.end());
    EXPECT_NEAR(recordingtest::ToneFrequency(steady, 44100), 1000.0, 3.0);
}

TEST_F(XPAudioCaptureTest, LoopbackRecordsWhatIsPlayedInTheServersFormat) {
    struct Case {
        std::string sinkArguments;
        PcmFormat expected;
    };
    const Case cases[] = {
        {"", {44100, 2, 2, 1}},
        {"module-null-sink sink_name=czfloat format=float32le rate=48000", {48000, 4, 2, 3}},
    };
    for (const Case& c : cases) {
        // The extra sink is unloaded when this pointer goes out of scope at the end of the case,
        // after the default sink is set back.
        std::unique_ptr<ServerModule> sink;
        if (!c.sinkArguments.empty()) {
            sink = std::make_unique<ServerModule>(c.sinkArguments);
            ASSERT_TRUE(sink->Loaded());
            // The tone player and the loopback follow the default sink, so both go through the
            // float sink.
            RunCommand("pactl set-default-sink czfloat");
        }
        CollectingReceiver collected;
        capture.SetReceiver(&collected);
        capture.SetStereoMixLine(true);
        {
            // The inner scope ends the player before the default sink is restored.
            recordingtest::TonePlayer tone(440.0, 10.0);
            recordingtest::WaitUntilPlaying();
            EXPECT_TRUE(RunFor(capture, std::chrono::milliseconds(2000)));
        }
        RunCommand("pactl set-default-sink nullsink");
        ASSERT_FALSE(collected.formats.empty());
        for (const PcmFormat& f : collected.formats)
            EXPECT_EQ(f, c.expected);
        // Everything read before the stop was delivered: about two seconds of sound.
        const double seconds = static_cast<double>(collected.data.size()) /
                               (c.expected.sampleRate * c.expected.bytesPerSample * c.expected.channels);
        EXPECT_GT(seconds, 1.0);
        EXPECT_LT(seconds, 2.1);
        std::vector<int16_t> cd;
        // Converting to CD stereo lets both cases be measured at 44100 Hz.
        ASSERT_TRUE(ConvertToCdStereo(collected.data.data(), collected.data.size(), c.expected, cd));
        // Skips 44100 samples, half a second of stereo, while the tone reaches the sink.
        std::vector<int16_t> steady(cd.begin() + 44100, cd.end());
        EXPECT_NEAR(recordingtest::ToneFrequency(steady, 44100), 440.0, 3.0) << c.expected.sampleRate;
    }
}

// The test server's process, stopped for a scope: it keeps its socket but answers nothing.
class StalledServer {
public:
    StalledServer() {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // An unset XDG_RUNTIME_DIR makes this read "/pulse/pid"; an empty file leaves m_pid at -1.
        const auto pidText = testsupport::ReadAll(std::string(runtime ? runtime : "") + "/pulse/pid");
        if (!pidText.empty())
            m_pid = std::stoi(std::string(pidText.begin(), pidText.end()));
        // A failed SIGSTOP resets m_pid, so Stalled reports false and the destructor sends
        // nothing.
        if (m_pid > 0 && ::kill(m_pid, SIGSTOP) != 0)
            m_pid = -1;
    }
    ~StalledServer() {
        // Runs even when an assertion ends the test early, so later tests find the server running
        // again.
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
    }
    bool Stalled() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

TEST_F(XPAudioCaptureTest, AStalledServerIsGivenUpAfterTheTimeLimit) {
    CaptureDevice running;
    ASSERT_EQ(running.Start("czmic", &receiver), "");
    // Gives the capture time to start receiving before the server is stopped.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    StalledServer server;
    ASSERT_TRUE(server.Stalled());
    struct Call {
        const char* what;
        std::function<bool()> givesUp;
    };
    const Call calls[] = {
        {"device list", [&] { return capture.GetDeviceNames().empty(); }},
        {"monitor stream", [] {
             PulseRecordStream stream;
             return !stream.Open("@DEFAULT_MONITOR@", kCdFormat, CaptureDevice::kChunkBytes);
         }},
        {"device capture", [&] {
             CaptureDevice device;
             return !device.Start("czmic", &receiver).empty();
         }},
    };
    for (const Call& call : calls) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(call.givesUp()) << call.what;
        // Each call must fail within the server time limit plus two seconds of slack instead of
        // hanging.
        EXPECT_LT(std::chrono::steady_clock::now() - started, PulseContext::kTimeLimit + std::chrono::seconds(2))
            << call.what;
    }
    // The capture that was running hears nothing for longer than the limit: its stream counts as
    // broken, and stopping it does not wait for the server.
    EXPECT_TRUE(running.Broken());
    const auto stopping = std::chrono::steady_clock::now();
    running.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(1));
}
