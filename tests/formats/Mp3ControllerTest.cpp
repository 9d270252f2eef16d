/*
 * Exercises Mp3Controller on encoded and synthetic MP3 files. It covers the header information
 * Open reports, copying millisecond ranges as whole frames with WriteRange, raw reads with
 * ReadBytes, and Refresh on a growing file, including while another thread reads the index.
 * FrameOffset gives absolute file positions, so offsets into the bare audio subtract dataOffset or
 * the 510-byte tag. DetectFormat and OpenController are checked at the end.
 */
#include "formats/ConsoleSinks.h"
#include "formats/ControllerFactory.h"
#include "formats/DetectFormat.h"
#include "formats/Mp3Controller.h"
#include "formats/OutputFile.h"
#include "support/AudioFixtures.h"
#include "support/Mp3Bytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace testsupport;

namespace {

// Copies bytes [from, to) of a vector. The casts give the iterator arithmetic a signed offset.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    return std::vector<uint8_t>(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}

class Mp3ControllerTest : public ::testing::Test {
protected:
    // A tagged MP3: ID3v2 tag, encoded frames, then APE and ID3v1 tags.
    void MakeSource(const Mp3Spec& spec = {}) {
        const std::string bare = dir.File("bare.mp3");
        // Encodes two seconds of a 440 Hz tone at half scale, then one second of silence. The
        // returned frame count must be positive.
        frames = EncodeToneMp3(bare, {{2.0, 440.0, 0.5}, {1.0, 0, 0}}, spec);
        ASSERT_GT(frames, 0);
        // audio keeps the bare encoder output so that written ranges can be compared with it.
        audio = ReadAll(bare);
        // MakeId3v2(500) is 510 bytes with its 10-byte header: the offset later tests subtract to
        // reach the bare audio.
        source = MakeId3v2(500);
        Append(source, audio);
        Append(source, MakeApeTag());
        Append(source, MakeId3v1("trailing"));
        path = dir.File("source.mp3");
        WriteAll(path, source);
    }

    // Writes each (start, length) range, in milliseconds and in order, into one out.mp3. The file
    // holds only the latest call's ranges. Returns the file's bytes after closing, with empty tag
    // info and no progress sink.
    std::vector<uint8_t> Write(Mp3Controller& controller,
                               std::initializer_list<std::pair<int64_t, int64_t>> ranges) {
        OutputFile out;
        const std::string outPath = dir.File("out.mp3");
        EXPECT_TRUE(out.Create(outPath));
        for (const auto& [start, length] : ranges)
            EXPECT_TRUE(controller.WriteRange(start, length, out, AudioFileInfo{}, nullptr));
        EXPECT_TRUE(out.Close());
        return ReadAll(outPath);
    }

    TempDir dir;
    ConsolePromptSink prompt{nullptr};
    // Frame count reported by the encoder, compared with the controller's index.
    int frames = 0;
    std::vector<uint8_t> audio, source;
    std::string path;
};

TEST_F(Mp3ControllerTest, OpenFillsTheInformation) {
    Mp3Spec spec;
    // VBR encoding adds a Xing frame. Open reports it through vbrHeader and starts the audio data
    // after it.
    spec.vbr = true;
    MakeSource(spec);
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, true, nullptr));
    const AudioFileInfo& info = controller.GetInfo();
    EXPECT_EQ(info.formatKind, FormatKind::Mp3);
    EXPECT_EQ(info.path, path);
    EXPECT_EQ(info.name, "source.mp3");
    EXPECT_EQ(info.size, source.size());
    // MPEG-1 Layer III at 44100 Hz stereo: version 1, code 1, outside the MPEG-2 family.
    EXPECT_EQ(info.versionText, "1");
    EXPECT_EQ(info.versionCode, 1u);
    EXPECT_EQ(info.mpeg2Family, 0);
    EXPECT_EQ(info.layer, 3u);
    EXPECT_EQ(info.sampleRate, 44100);
    EXPECT_EQ(info.channelModeText, "Join Stereo");
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.emphasisText, "None");
    EXPECT_EQ(info.vbrHeader, 1u);
    EXPECT_EQ(info.frameCount, static_cast<uint32_t>(frames));
    // 1152 samples per frame at 44100 Hz gives about 26.12 ms per frame. The duration rounds
    // frames times that upward.
    EXPECT_DOUBLE_EQ(info.msPerFrame, 1152 * 1000.0 / 44100);
    EXPECT_EQ(info.duration, static_cast<uint32_t>(std::ceil(frames * info.msPerFrame)));
    // The Xing frame follows the 510-byte tag and is not audio.
    EXPECT_GT(info.dataOffset, 510u);
    EXPECT_EQ(controller.FrameCount(), static_cast<size_t>(frames));
    // The first indexed frame sits at dataOffset, so FrameOffset returns positions in the whole
    // file.
    EXPECT_EQ(controller.FrameOffset(0), static_cast<int64_t>(info.dataOffset));
}

TEST_F(Mp3ControllerTest, MpegTwoFamilyAndMono) {
    Mp3Spec spec;
    // 11025 Hz is an MPEG-2.5 rate, reported as version 2.5, code 25, in the MPEG-2 family. Its
    // frames hold 576 samples, about 52.24 ms each.
    spec.sampleRate = 11025;
    spec.mode = Mp3Mode::Mono;
    spec.bitrateKbps = 16;
    MakeSource(spec);
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, false, nullptr));
    const AudioFileInfo& info = controller.GetInfo();
    EXPECT_EQ(info.versionText, "2.5");
    EXPECT_EQ(info.versionCode, 25u);
    EXPECT_EQ(info.mpeg2Family, 1);
    EXPECT_EQ(info.channelModeText, "Mono");
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.bitrate, 16u);
    EXPECT_DOUBLE_EQ(info.msPerFrame, 576 * 1000.0 / 11025);
}

TEST_F(Mp3ControllerTest, FilesThatDoNotOpen) {
    const uint8_t layer2[4] = {0xFF, 0xFD, 0x90, 0x64};
    std::vector<uint8_t> mp2;
    for (int i = 0; i < 20; ++i)
        Append(mp2, MakeFrame(layer2, 417));
    // Layer II frames, all-zero bytes and an empty file must all be refused.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"layer2.mp3", mp2},
        {"nosync.mp3", std::vector<uint8_t>(4000, 0)},
        {"empty.mp3", {}},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteAll(dir.File(name), bytes);
        Mp3Controller controller(prompt);
        EXPECT_FALSE(controller.Open(dir.File(name), true, nullptr));
        // A controller that failed to open answers ReadBytes with -1, even for a zero-length read
        // into a null buffer.
        EXPECT_EQ(controller.ReadBytes(nullptr, 0, 0), -1);
    }
    Mp3Controller controller(prompt);
    EXPECT_FALSE(controller.Open(dir.File("missing.mp3"), true, nullptr));
    // A folder path is refused just like a missing path, although the folder exists.
    EXPECT_FALSE(controller.Open(dir.Path().string(), true, nullptr)) << "a folder";
}

// Whole-duration output is exactly the audio frames: no tag before, no tag or junk after.
TEST_F(Mp3ControllerTest, WholeRangeCopiesTheAudioFramesOnly) {
    MakeSource();
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, false, nullptr));
    const int64_t duration = controller.GetInfo().duration;
    // Because duration is rounded up, (0, duration) reaches the last frame. A length ten times
    // longer is clamped to the same output.
    EXPECT_EQ(Write(controller, {{0, duration}}), audio);
    EXPECT_EQ(Write(controller, {{0, duration * 10}}), audio);
}

// Ranges that meet at arbitrary milliseconds must add up to the audio exactly, each boundary frame
// going to one side only. At 26.12 ms per frame, 777 ms is in frame 29 and 790 ms is in frame 30.
// So the 13 ms piece copies frame 29 alone.
TEST_F(Mp3ControllerTest, AdjacentRangesShareNoFrameAndLoseNone) {
    MakeSource();
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, false, nullptr));
    const int64_t duration = controller.GetInfo().duration;
    const auto pieces = Write(controller, {{0, 777}, {777, 13}, {790, 1000}, {1790, duration - 1790}});
    EXPECT_EQ(pieces, audio);

    // One range: whole frames from the frame containing its start up to the frame containing
    // its end (exclusive).
    const double ms = controller.GetInfo().msPerFrame;
    // first is the frame holding 500 ms and end the frame holding 1500 ms. At 26.12 ms per frame
    // these are frames 19 and 57. The expected bytes then run from frame 19 up to, but not
    // including, frame 57.
    const int64_t first = static_cast<int64_t>(500 / ms), end = static_cast<int64_t>(1500 / ms);
    // Subtracting dataOffset turns file offsets into offsets within audio.
    const int64_t base = static_cast<int64_t>(controller.GetInfo().dataOffset);
    EXPECT_EQ(Write(controller, {{500, 1000}}),
              Slice(audio, static_cast<size_t>(controller.FrameOffset(first) - base),
                    static_cast<size_t>(controller.FrameOffset(end) - base)));
}

TEST_F(Mp3ControllerTest, RangeEdges) {
    MakeSource();
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, false, nullptr));
    const int64_t duration = controller.GetInfo().duration;
    // Position of the last frame within audio: its file offset minus the 510-byte tag.
    const auto last = static_cast<size_t>(controller.FrameOffset(frames - 1) - 510);
    // Beyond the end: moved back to the last frame, which is copied alone.
    EXPECT_EQ(Write(controller, {{duration + 5000, 100}}), Slice(audio, last, audio.size()));
    // Shorter than one frame inside a frame, and zero or negative lengths: nothing.
    EXPECT_TRUE(Write(controller, {{30, 10}, {100, 0}, {100, -50}}).empty());
}

TEST_F(Mp3ControllerTest, TruncatedLastFrameIsCopiedUpToTheEndOfTheFile) {
    // Ten frames with 200 bytes cut off the end. The cut frame is still indexed, giving 10, and a
    // long range copies it as far as the file goes.
    auto bytes = MakeFrames(10);
    bytes.resize(bytes.size() - 200);
    path = dir.File("cut.mp3");
    WriteAll(path, bytes);
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, false, nullptr));
    EXPECT_EQ(controller.FrameCount(), 10u);
    EXPECT_EQ(Write(controller, {{0, 100000}}), bytes);
}

// Over one full-range write, the sink set to 250 of 1000 ends at 300. An OutputFile that was never
// created, or a closed controller, makes WriteRange fail.
TEST_F(Mp3ControllerTest, WriteRangeReportsProgressAndFailures) {
    MakeSource();
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, false, nullptr));
    ConsoleProgressSink progress(1000, nullptr, false);
    progress.SetValue(250);
    OutputFile out;
    ASSERT_TRUE(out.Create(dir.File("p.mp3")));
    EXPECT_TRUE(controller.WriteRange(0, 100000, out, AudioFileInfo{}, &progress));
    EXPECT_EQ(progress.GetValue(), 300);
    OutputFile closed;
    EXPECT_FALSE(controller.WriteRange(0, 1000, closed, AudioFileInfo{}, nullptr));
    controller.Close();
    // out is still open here, so only the closed controller causes the failure.
    EXPECT_FALSE(controller.WriteRange(0, 1000, out, AudioFileInfo{}, nullptr));
}

// ReadBytes takes file offsets, and the audio starts at 510 behind the tag. Near the end it
// returns only the bytes left, 0 at the end, and -1 after Close.
TEST_F(Mp3ControllerTest, ReadBytes) {
    MakeSource();
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, false, nullptr));
    std::vector<uint8_t> buffer(64);
    EXPECT_EQ(controller.ReadBytes(buffer.data(), 64, 510), 64);
    EXPECT_EQ(buffer, Slice(audio, 0, 64));
    EXPECT_EQ(controller.ReadBytes(buffer.data(), 64, static_cast<int64_t>(source.size()) - 10), 10);
    EXPECT_EQ(controller.ReadBytes(buffer.data(), 64, static_cast<int64_t>(source.size())), 0);
    controller.Close();
    EXPECT_EQ(controller.ReadBytes(buffer.data(), 64, 0), -1);
}

// A file that grows while it is open, as a recording does; the writer may stop mid-header.
TEST_F(Mp3ControllerTest, RefreshIndexesAppendedFrames) {
    // MakeFrames builds 417-byte frames. 417 * 10 + 3 leaves ten whole frames plus three bytes of
    // the next header, which must not count as a frame.
    const auto all = MakeFrames(40);
    path = dir.File("growing.mp3");
    WriteAll(path, Slice(all, 0, 417 * 10 + 3));
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, false, nullptr));
    EXPECT_EQ(controller.FrameCount(), 10u);
    // Twenty-five frames plus 100 bytes gives 26: a frame whose header is complete is indexed even
    // if its body is cut.
    WriteAll(path, Slice(all, 0, 417 * 25 + 100));
    ASSERT_TRUE(controller.Refresh());
    EXPECT_EQ(controller.FrameCount(), 26u);
    // With the whole file present, the info catches up: 40 frames, the full size, and the last
    // frame at 417 * 39.
    WriteAll(path, all);
    ASSERT_TRUE(controller.Refresh());
    const AudioFileInfo& info = controller.GetInfo();
    EXPECT_EQ(info.frameCount, 40u);
    EXPECT_EQ(info.size, all.size());
    EXPECT_EQ(info.lastFrameOffset, 417u * 39);
    EXPECT_EQ(info.duration, static_cast<uint32_t>(40 * info.msPerFrame));
    EXPECT_EQ(Write(controller, {{0, 100000}}), all);

    // Once the file is removed, Refresh must fail.
    std::remove(path.c_str());
    EXPECT_FALSE(controller.Refresh());
}

TEST(DetectFormat, ByContentThenExtension) {
    TempDir dir;
    std::vector<uint8_t> riffWave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    std::vector<uint8_t> riffOther = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ', 'L', 'I', 'S', 'T'};
    std::vector<uint8_t> text(40, 'a');
    const std::vector<std::tuple<const char*, std::vector<uint8_t>, FormatKind>> cases = {
        {"a.bin", riffWave, FormatKind::Wav},
        {"a.wav", riffOther, FormatKind::None},
        {"a.txt", MakeFrames(1), FormatKind::Mp3},
        {"a.txt", MakeId3v2(20), FormatKind::Mp3},
        {"a.MP3", text, FormatKind::Mp3},
        {"a.Wave", text, FormatKind::Wav},
        {"a.wav.txt", text, FormatKind::None},
        {"noext", text, FormatKind::None},
        {"short.mp3", std::vector<uint8_t>(14, 0xFF), FormatKind::None},
    };
    for (const auto& [name, bytes, kind] : cases) {
        SCOPED_TRACE(name);
        WriteAll(dir.File(name), bytes);
        EXPECT_EQ(DetectFormat(dir.File(name)), kind);
    }
    EXPECT_EQ(DetectFormat(dir.File("missing.mp3")), FormatKind::None);
}

// OpenController returns an open controller for MP3 content and a null result for text it cannot
// detect.
TEST(ControllerFactory, OpensMp3AndRefusesUnknown) {
    TempDir dir;
    ConsolePromptSink prompt(nullptr);
    WriteAll(dir.File("a.mp3"), MakeFrames(5));
    WriteAll(dir.File("a.txt"), std::vector<uint8_t>(100, 'x'));
    auto controller = OpenController(dir.File("a.mp3"), false, prompt, nullptr);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->GetInfo().frameCount, 5u);
    EXPECT_FALSE(OpenController(dir.File("a.txt"), false, prompt, nullptr));
}

}  // namespace

namespace {

// Decoding threads read the table while a scan of a growing file appends to it.
TEST(Mp3ControllerConcurrency, FrameOffsetsStayConsistentDuringRefresh) {
    TempDir dir;
    const std::string path = dir.File("grow.mp3");
    const auto all = MakeFrames(3000);
    WriteAll(path, Slice(all, 0, 417 * 100));
    ConsolePromptSink prompt(nullptr);
    Mp3Controller controller(prompt);
    ASSERT_TRUE(controller.Open(path, false, nullptr));
    std::atomic<bool> done{false};
    // Repeatedly takes the last indexed frame and reads one byte there. An offset off a 417-byte
    // boundary would mean the reader saw a half-updated table.
    std::thread reader([&] {
        while (!done) {
            const auto count = static_cast<int64_t>(controller.FrameCount());
            const int64_t index = count > 0 ? count - 1 : 0;
            const int64_t offset = controller.FrameOffset(index);
            // A negative offset means there is no frame and is left out of the check.
            if (offset >= 0 && offset % 417 != 0)
                ADD_FAILURE() << "offset " << offset;
            uint8_t byte = 0;
            controller.ReadBytes(&byte, 1, offset);
        }
    });
    // Grows the file by 200 frames at a time up to 3000, refreshing after each write while the
    // reader runs.
    for (int size = 200; size <= 3000; size += 200) {
        WriteAll(path, Slice(all, 0, 417 * static_cast<size_t>(size)));
        ASSERT_TRUE(controller.Refresh());
    }
    // The reader is stopped and joined before the final count, so FrameCount is read with no other
    // thread active.
    done = true;
    reader.join();
    EXPECT_EQ(controller.FrameCount(), 3000u);
}

}  // namespace
