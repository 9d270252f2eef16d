/*
 * Tests CMP3Info, which indexes the frames of MP3 files, against streams from the test encoder and
 * against hand-built byte streams. Probe only reports the stream fields. Scan builds the frame
 * table that FrameCount, FrameOffset, LastFrameEnd and HeaderFrame read from. Each hand-made
 * stream is scanned unbuffered, through the standard buffer and through a 250-byte buffer, and all
 * three must agree. Scan can also resume at an earlier end to pick up appended frames, and it
 * reports to an IProgressSink as it goes.
 */
#include "formats/CMP3Info.h"
#include "formats/IProgressSink.h"
#include "formats/MpegTables.h"
#include "formats/OutputFile.h"
#include "support/AudioFixtures.h"
#include "support/Mp3Bytes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>

using namespace testsupport;

namespace {

// One encoder setup: the sample rate, channel mode, constant bitrate in kbps and CRC flag, plus
// the version code Scan must report.
struct EncodedCase {
    int sampleRate;
    Mp3Mode mode;
    int bitrate;
    bool crc;
    int version;  // expected version code
};

// Builds names like 48000StereoCrc. The modes array is indexed by Mp3Mode's value, so its order
// must follow the enum.
std::string Name(const EncodedCase& c) {
    static const char* modes[] = {"Stereo", "Joint", "Dual", "Mono"};
    return std::to_string(c.sampleRate) + modes[static_cast<int>(c.mode)] + (c.crc ? "Crc" : "");
}

// Every sample rate of the three MPEG versions, every channel mode, with and without CRC.
const EncodedCase kEncodedCases[] = {
    {44100, Mp3Mode::JointStereo, 128, false, mpeg::kVersion1},
    {48000, Mp3Mode::Stereo, 192, true, mpeg::kVersion1},
    {32000, Mp3Mode::DualChannel, 96, false, mpeg::kVersion1},
    {44100, Mp3Mode::Mono, 64, false, mpeg::kVersion1},
    {22050, Mp3Mode::Mono, 32, true, mpeg::kVersion2},
    {24000, Mp3Mode::JointStereo, 64, false, mpeg::kVersion2},
    {16000, Mp3Mode::DualChannel, 48, false, mpeg::kVersion2},
    {11025, Mp3Mode::Stereo, 24, false, mpeg::kVersion25},
    {12000, Mp3Mode::JointStereo, 32, true, mpeg::kVersion25},
    {8000, Mp3Mode::Mono, 8, false, mpeg::kVersion25},
};

class EncodedScan : public ::testing::TestWithParam<EncodedCase> {};

// Each case encodes 1.3 s of tone with no tag and no header frame, so the first frame sits at
// offset 0.
TEST_P(EncodedScan, CountsEveryFrameWithTheStreamFields) {
    const EncodedCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("a.mp3");
    Mp3Spec spec;
    spec.sampleRate = c.sampleRate;
    spec.mode = c.mode;
    spec.bitrateKbps = c.bitrate;
    spec.crc = c.crc;
    const int frames = EncodeToneMp3(path, {{1.3, 440.0, 0.5}}, spec);
    ASSERT_GT(frames, 0);

    CMP3Info info;
    // Probe must already report version, rate and channel mode before any Scan.
    ASSERT_TRUE(info.Probe(path));
    EXPECT_EQ(info.Version(), c.version);
    EXPECT_EQ(info.SampleRate(), c.sampleRate);
    EXPECT_EQ(info.ChannelMode(), static_cast<int>(c.mode));

    ASSERT_TRUE(info.Scan(path, 0, true, nullptr));
    EXPECT_EQ(info.FrameCount(), static_cast<uint32_t>(frames));
    EXPECT_EQ(info.FrameTableSize(), static_cast<size_t>(frames));
    EXPECT_EQ(info.Version(), c.version);
    EXPECT_EQ(info.Layer(), 3);
    // Protection is 0 when a CRC is present and 1 when it is absent.
    EXPECT_EQ(info.Protection(), c.crc ? 0 : 1);
    EXPECT_EQ(info.AverageBitrate(), c.bitrate);
    // Only the frames-counted flag is set, since there is no VBR header.
    EXPECT_EQ(info.ScanFlags(), CMP3Info::kFlagFramesCounted);
    EXPECT_EQ(info.VbrHeader(), 0);
    EXPECT_EQ(info.FirstFrameOffset(), 0);
    // FileName holds the bare name without its folder.
    EXPECT_EQ(info.FileName(), "a.mp3");
    // The last frame ends the file, so its end equals the file size.
    EXPECT_EQ(info.LastFrameEnd(), static_cast<int64_t>(ReadAll(path).size()));

    // An independent count of the same file.
    std::string out;
    // The independent check runs only when ffprobe succeeds and prints something, so the test
    // still passes where ffprobe is absent.
    if (RunCommand("ffprobe -v error -count_packets -select_streams a -show_entries "
                   "stream=nb_read_packets -of csv=p=0 '" + path + "' 2>/dev/null", &out) == 0 &&
        !out.empty()) {
        EXPECT_EQ(std::stoi(out), frames);
    }
}

INSTANTIATE_TEST_SUITE_P(AllRatesAndModes, EncodedScan, ::testing::ValuesIn(kEncodedCases),
                         [](const auto& info) { return Name(info.param); });

// The header frame is recognised where its tag lies for the frame's own format (behind the side
// information, which is shorter for mono and MPEG-2), with or without a CRC; "Xing" marks VBR,
// "Info" does not. The encoder's gap is read from it.
TEST(CMP3Info, HeaderFrameOfVbrAndInfoStreams) {
    struct Case {
        const char* name;
        int sampleRate;
        Mp3Mode mode;
        bool vbr;
        bool crc;
    };
    const Case cases[] = {
        {"vbr", 44100, Mp3Mode::JointStereo, true, false},
        {"info", 44100, Mp3Mode::Stereo, false, false},
        {"mono vbr", 44100, Mp3Mode::Mono, true, false},
        {"mpeg2 info", 22050, Mp3Mode::JointStereo, false, false},
        {"mpeg2 mono vbr", 22050, Mp3Mode::Mono, true, false},
        {"mpeg2.5 mono vbr with crc", 11025, Mp3Mode::Mono, true, true},
        {"mpeg1 vbr with crc", 48000, Mp3Mode::Stereo, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("v.mp3");
        Mp3Spec spec;
        spec.sampleRate = c.sampleRate;
        spec.mode = c.mode;
        spec.vbr = c.vbr;
        spec.infoFrame = !c.vbr;
        spec.crc = c.crc;
        // The encoder gets 1 s of tone followed by 0.5 s of silence (frequency and amplitude 0).
        const int frames = EncodeToneMp3(path, {{1.0, 440.0, 0.5}, {0.5, 0, 0}}, spec);
        ASSERT_GT(frames, 0);
        CMP3Info info;
        ASSERT_TRUE(info.Scan(path, 0, true, nullptr));
        EXPECT_EQ(info.VbrHeader(), c.vbr ? 1 : 0);
        EXPECT_EQ(info.FrameCount(), static_cast<uint32_t>(frames));
        // The file starts with a header, yet FirstFrameOffset is above 0 because the header frame
        // is left out of the count and the offsets.
        EXPECT_EQ(ReadAll(path)[0], 0xFF);
        EXPECT_GT(info.FirstFrameOffset(), 0) << "the header frame is not an audio frame";
        ASSERT_TRUE(info.HeaderFrame());
        EXPECT_EQ(info.HeaderFrame()->xing, c.vbr);
        ASSERT_TRUE(info.HeaderFrame()->encoder);
        // The encoder's delay and padding frame exactly the samples it was given.
        const auto& gap = *info.HeaderFrame()->encoder;
        EXPECT_GT(gap.Delay(), 0);
        // Delay + samples + padding must fill the frames exactly. At 44100 Hz that is delay +
        // 44100 + 22050 + padding = frames × 1152. The 22050 and 11025 cases use 576 samples per
        // frame.
        EXPECT_EQ(gap.Delay() + c.sampleRate + static_cast<int>(std::llround(0.5 * c.sampleRate)) + gap.Padding(),
                  frames * (c.sampleRate > 32000 ? 1152 : 576));
    }
}

// One hand-built stream, whether Scan should return true, the frame count it should find and the
// offset of the first counted frame.
struct BytesCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool scans;
    uint32_t frames;
    int64_t firstOffset;
};

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        Append(all, part);
    return all;
}

// Repeats one fixed header over 300-byte frames, the stream the cases call free format.
std::vector<uint8_t> FreeFormatFrames(int count) {
    const uint8_t header[4] = {0xFF, 0xFB, 0x00, 0x64};
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        Append(bytes, MakeFrame(header, 300, 0));
    return bytes;
}

// Writes "Xing" at the tag offset of an ordinary frame so that it reads as a header frame. The
// five frames after it then start at 417.
std::vector<uint8_t> XingFirstFrame() {
    std::vector<uint8_t> frame = MakeFrame(kMpeg1Header128, kMpeg1Frame128Length, 0);
    std::copy_n("Xing", 4, frame.begin() + mpeg::kXingTagOffset);
    return frame;
}

// What an encoder never writes: damaged and unusual streams, each either indexed with the frames
// it has or refused.
TEST(CMP3Info, HandMadeStreams) {
    // The tag body is over 2 MiB, and the first frame lies behind its 10-byte header at 10 +
    // bigTag.
    const int64_t bigTag = 2 * 1024 * 1024 + 12345;
    const uint8_t layer2[4] = {0xFF, 0xFD, 0x90, 0x64};
    const uint8_t badBitrate[4] = {0xFF, 0xFB, 0xF0, 0x64};
    const uint8_t badRate[4] = {0xFF, 0xFB, 0x9C, 0x64};
    // 333 junk bytes with two bad headers planted at 100 and 300. When the junk leads the file,
    // the first real frame is at 333.
    std::vector<uint8_t> garbage(333, 0x11);
    // A false header in the junk: the real frame right behind it must still be found.
    std::copy_n(badBitrate, 4, garbage.begin() + 300);
    std::copy_n(badRate, 4, garbage.begin() + 100);
    const uint8_t rate48000[4] = {0xFF, 0xFB, 0x94, 0x64};
    const uint8_t mpeg2[4] = {0xFF, 0xF3, 0x90, 0x64};  // MPEG-2 Layer III, 80 kbps, 22050 Hz: 261 bytes
    // The last 300 bytes of six frames are cut off, yet the partial sixth frame still counts.
    std::vector<uint8_t> truncated = MakeFrames(6);
    truncated.resize(truncated.size() - 300);
    // A cover picture that holds 40 frames of the stream itself, whole and in step.
    const std::vector<uint8_t> framesInCover =
        MakeApeTag("Cover Art (Front)", Concat({RandomBytes(1000, 3), MakeFrames(40), RandomBytes(500, 4)}), true);

    // An ID3v2 tag between frames is skipped, and frames on both sides are counted (3 + 4). A tag
    // claiming more bytes than remain stops at 3. Layer II and 50 free-format frames scan with no
    // frames counted, while 102 free-format frames make Scan fail. A 100-byte frame of another
    // version before the audio is passed over, so the first offset is 100.
    const std::vector<BytesCase> cases = {
        {"empty", {}, true, 0, 0},
        {"no sync", std::vector<uint8_t>(5000, 0x42), true, 0, 0},
        {"big ID3v2 tag", Concat({MakeId3v2(static_cast<uint32_t>(bigTag)), MakeFrames(10)}), true, 10,
         10 + bigTag},
        {"ID3v2 tag between frames", Concat({MakeFrames(3), MakeId3v2(1000), MakeFrames(4)}), true, 7, 0},
        {"tag size beyond the end", Concat({MakeFrames(3), MakeId3v2(10)}), true, 3, 0},
        {"free format", FreeFormatFrames(50), true, 0, 0},
        {"free format run", FreeFormatFrames(102), false, 0, 0},
        {"layer II", Concat({MakeFrame(layer2, 417), MakeFrame(layer2, 417)}), true, 0, 0},
        {"junk between frames", Concat({MakeFrames(4), garbage, MakeFrames(5)}), true, 9, 0},
        {"junk before the first frame", Concat({garbage, MakeFrames(5)}), true, 5, 333},
        {"truncated last frame", truncated, true, 6, 0},
        {"ID3v1 at the end", Concat({MakeFrames(5), MakeId3v1("title")}), true, 5, 0},
        {"APE tag at the end", Concat({MakeFrames(5), MakeApeTag(), MakeId3v1("t")}), true, 5, 0},
        {"Xing frame", Concat({XingFirstFrame(), MakeFrames(5)}), true, 5, 417},
        {"only a header", {0xFF, 0xFB, 0x90, 0x64}, true, 0, 0},
        // Binary data after the audio holds false headers (about 29 per 500 KB) that are never
        // taken for frames, nor is a header of another sample rate or version.
        {"random bytes and a cover picture after the audio",
         Concat({MakeFrames(20), RandomBytes(300 * 1024), MakeApeTag("Cover Art (Front)", RandomBytes(200 * 1024, 2), true)}),
         true, 20, 0},
        {"frames of the stream in an APE cover", Concat({MakeFrames(20), framesInCover}), true, 20, 0},
        {"... before an ID3v1 tag", Concat({MakeFrames(20), framesInCover, MakeId3v1("t")}), true, 20, 0},
        {"... after an ID3v1 tag", Concat({MakeFrames(20), MakeId3v1("t"), framesInCover}), true, 20, 0},
        {"frames of another stream after the audio",
         Concat({MakeFrames(4), MakeFrame(rate48000, 384), MakeFrame(rate48000, 384), MakeFrame(mpeg2, 261),
                 MakeFrame(mpeg2, 261)}),
         true, 4, 0},
        {"a false header before the audio", Concat({MakeFrame(mpeg2, 100), MakeFrames(5)}), true, 5, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("x.mp3");
        WriteAll(path, c.bytes);
        // Straight from the file, through the normal buffer and through one so small that
        // headers and tags straddle its refills.
        for (auto [buffered, capacity] : {std::pair{false, size_t{0}}, std::pair{true, ScanBuffer::kCapacity},
                                          std::pair{true, size_t{250}}}) {
            // The capacity sets the size of the scan buffer, and 0 goes with the unbuffered run.
            CMP3Info info(capacity);
            EXPECT_EQ(info.Scan(path, 0, buffered, nullptr), c.scans);
            EXPECT_EQ(info.FrameCount(), c.frames);
            // The stream fields are checked only when frames were found.
            if (c.scans && c.frames > 0) {
                EXPECT_EQ(info.FirstFrameOffset(), c.firstOffset);
                EXPECT_EQ(info.Version(), mpeg::kVersion1);
                EXPECT_EQ(info.SampleRate(), 44100);
            }
        }
    }
}

// A Layer II stream still probes as valid but reports version 0. A missing file fails both Probe
// and Scan.
TEST(CMP3Info, ProbeOfFilesWithoutLayer3) {
    TempDir dir;
    const uint8_t layer2[4] = {0xFF, 0xFD, 0x90, 0x64};
    const std::string path = dir.File("l2.mp2");
    WriteAll(path, Concat({MakeFrame(layer2, 417), MakeFrame(layer2, 417)}));
    CMP3Info info;
    EXPECT_TRUE(info.Probe(path));
    EXPECT_EQ(info.Version(), 0);
    EXPECT_FALSE(info.Probe(dir.File("missing.mp3")));
    EXPECT_FALSE(info.Scan(dir.File("missing.mp3"), 0, true, nullptr));
}

TEST(CMP3Info, FrameOffsetIsClampedToTheTable) {
    TempDir dir;
    const std::string path = dir.File("f.mp3");
    WriteAll(path, Concat({MakeId3v2(90), MakeFrames(3), MakeId3v1("x")}));
    CMP3Info info;
    // Before any Scan the table is empty: FrameOffset gives -1 and the first and last offsets are
    // 0.
    EXPECT_EQ(info.FrameOffset(0), -1);
    EXPECT_EQ(info.FirstFrameOffset(), 0);
    EXPECT_EQ(info.LastFrameOffset(), 0);
    ASSERT_TRUE(info.Scan(path, 0, true, nullptr));
    // The tag takes 10 + 90 = 100 bytes, so frames sit at 100, 517 and 934. An index below 0
    // clamps to the first frame, and one at or past the count clamps to the last.
    EXPECT_EQ(info.FrameOffset(-5), 100);
    EXPECT_EQ(info.FrameOffset(1), 517);
    EXPECT_EQ(info.FrameOffset(3), 934) << "the frame count gives the last frame, not the end";
    EXPECT_EQ(info.FrameOffset(1000), 934);
    EXPECT_EQ(info.LastFrameEnd(), 934 + 417);
}

TEST(CMP3Info, AppendScanPicksUpGrowth) {
    TempDir dir;
    const std::string path = dir.File("g.mp3");
    const auto all = MakeFrames(20);
    // The file holds eight frames plus two bytes of the ninth header, and those two bytes alone
    // are not counted.
    WriteAll(path, std::vector<uint8_t>(all.begin(), all.begin() + 417 * 8 + 2));
    CMP3Info info;
    ASSERT_TRUE(info.Scan(path, 0, false, nullptr));
    EXPECT_EQ(info.FrameCount(), 8u);
    WriteAll(path, all);
    // Resuming at 417 × 8 adds the other 12 frames, starting at the header that was split.
    ASSERT_TRUE(info.Scan(path, info.LastFrameEnd(), false, nullptr));
    EXPECT_EQ(info.FrameCount(), 20u);
    EXPECT_EQ(info.FrameOffset(8), 417 * 8) << "a header split by the old end of file";
    EXPECT_EQ(info.FrameOffset(19), 417 * 19);
    // A fresh scan from 0 starts over.
    ASSERT_TRUE(info.Scan(path, -7, true, nullptr));
    EXPECT_EQ(info.FrameCount(), 20u);
}

// Frames beyond 4 GiB: a sparse file whose first 4.3 GB are ID3v2 tags of the largest size the
// syncsafe field allows, so the scan reaches the frames by skipping rather than reading.
TEST(CMP3Info, FramesBeyondFourGigabytes) {
    TempDir dir;
    const std::string path = dir.File("large.mp3");
    // The largest ID3v2 body the 28-bit syncsafe size can hold, plus its 10-byte header. Seventeen
    // of them pass 2^32.
    constexpr int64_t kTagSize = 0x0FFFFFFF + 10;
    constexpr int kTags = 17;
    const auto frames = MakeFrames(6);
    {
        OutputFile file;
        ASSERT_TRUE(file.Create(path));
        auto tag = MakeId3v2(0);
        // Setting all four size bytes to 0x7F gives the maximum syncsafe size, to match kTagSize.
        tag[6] = tag[7] = tag[8] = tag[9] = 0x7F;
        for (int i = 0; i < kTags; ++i)
            ASSERT_TRUE(file.WriteAt(tag.data(), tag.size(), static_cast<uint64_t>(i * kTagSize)));
        auto tail = frames;
        Append(tail, MakeId3v1("end"));
        ASSERT_TRUE(file.WriteAt(tail.data(), tail.size(), static_cast<uint64_t>(kTags * kTagSize)));
        ASSERT_TRUE(file.Close());
    }
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // If more than 64 MiB is actually allocated, the file was not kept sparse, and writing 4.3 GB
    // is not worth it.
    if (st.st_blocks * 512 > 64 * 1024 * 1024)
        GTEST_SKIP() << "the temporary folder does not keep files sparse";

    const int64_t first = kTags * kTagSize;
    ASSERT_GT(first, int64_t{1} << 32);
    for (bool buffered : {true, false}) {
        CMP3Info info;
        ASSERT_TRUE(info.Scan(path, 0, buffered, nullptr));
        EXPECT_EQ(info.FrameCount(), 6u);
        EXPECT_EQ(info.FrameOffset(0), first);
        EXPECT_EQ(info.FrameOffset(5), first + 5 * 417);
        EXPECT_EQ(info.LastFrameEnd(), first + 6 * 417);
        // An append scan from beyond 4 GiB finds nothing new and keeps the table.
        ASSERT_TRUE(info.Scan(path, info.LastFrameEnd(), buffered, nullptr));
        EXPECT_EQ(info.FrameCount(), 6u);
    }
}

// Checks that SetValue never moves backwards from its starting 200, and counts each call to Yield.
class CountingProgress : public IProgressSink {
public:
    int64_t GetValue() const override { return value; }
    void SetValue(int64_t v) override {
        EXPECT_GE(v, value);
        value = v;
    }
    void Yield() override { ++yields; }
    int64_t value = 200;
    int yields = 0;
};

TEST(CMP3Info, YieldsAndAdvancesProgress) {
    TempDir dir;
    const std::string path = dir.File("p.mp3");
    WriteAll(path, MakeFrames(3500));
    CountingProgress progress;
    CMP3Info info;
    // Scanning 3500 frames is expected to yield three times and move the value from 200 to 300.
    ASSERT_TRUE(info.Scan(path, 0, true, &progress));
    EXPECT_EQ(info.FrameCount(), 3500u);
    EXPECT_EQ(progress.yields, 3);
    EXPECT_EQ(progress.value, 300);
}

}  // namespace
