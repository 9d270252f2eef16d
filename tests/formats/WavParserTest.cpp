/*
 * Exercises WavParser on WAV files built byte by byte in temporary folders. It covers which
 * headers are accepted and what is read from them, which files are rejected, and how an over-long
 * data chunk is cut. It also covers how peaks and the 10 ms overview come from the first channel,
 * how each sample width maps to a 0–255 level, and how WriteRange converts a frame range to a
 * target rate, channel count and width. The helpers write a file, build an integer PCM target, and
 * run WriteRange into a scratch file whose bytes are read back.
 */
#include "formats/ConsoleSinks.h"
#include "formats/OutputFile.h"
#include "formats/WavParser.h"
#include "support/TestSupport.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

using namespace testsupport;

namespace {

// Byte i holds i, wrapping past 255. In 8-bit mono each value therefore names its own frame, so a
// copied or peaked range can be checked by value.
std::vector<uint8_t> Staircase(size_t count) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t(0));
    return bytes;
}

std::string WriteWavFile(const TempDir& dir, const std::string& name, const WavLayout& layout,
                         const std::vector<uint8_t>& data) {
    std::string path = dir.File(name);
    WriteAll(path, MakeWavBytes(layout, data));
    return path;
}

// Format tag 1 is integer PCM in WAV. Only rate, channels and width are set; the rest of
// AudioFileInfo keeps its defaults.
AudioFileInfo Target(int rate, int channels, int bits) {
    AudioFileInfo info;
    info.sampleRate = rate;
    info.channels = uint16_t(channels);
    info.bitsPerSample = uint16_t(bits);
    info.formatTag = 1;
    return info;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void. When a step fails, whatever was written is still read back and returned for comparison.
std::vector<uint8_t> WriteRangeBytes(WavParser& wav, const TempDir& dir, int64_t start, int64_t length,
                                     const AudioFileInfo& target) {
    OutputFile out;
    EXPECT_TRUE(out.Create(dir.File("out.raw")));
    EXPECT_TRUE(wav.WriteRange(start, length, out, target, nullptr));
    EXPECT_TRUE(out.Close());
    return ReadAll(dir.File("out.raw"));
}

}  // namespace

TEST(WavParser, ReadsTheFormatsItSupports) {
    auto list = MakeChunk("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 3, 0, 0, 0, 'a', 'b', 'c'});
    // A comment holding the letters "data" followed by what would read as a size.
    auto comment = MakeChunk("LIST", {'I', 'N', 'F', 'O', 'I', 'C', 'M', 'T', 8, 0, 0, 0, 'd', 'a', 't', 'a', 4, 0, 0, 0});
    // A chunk whose size claims more than the file holds: the chunks cannot be followed.
    const std::vector<uint8_t> damaged{'J', 'U', 'N', 'K', 0xE8, 0x03, 0x10, 0, 1, 2, 3, 4};
    // dataBytes sizes the data chunk. bits, isFloat, dataOffset (where samples start in the file)
    // and duration (in milliseconds) are what the parser must report.
    struct Case {
        const char* name;
        WavLayout layout;
        uint32_t dataBytes;
        uint16_t bits;
        bool isFloat;
        uint64_t dataOffset;
        uint32_t duration;
    };
    // With no chunks before data, samples start at 44: 12 bytes of RIFF header, 24 of fmt chunk
    // and 8 of data chunk header. 24 extra fmt bytes make 68, and 2 extra make 46. Durations are
    // bytes over byte rate: 88200 bytes of 16-bit stereo at 44100 Hz (176400 a second) last 500
    // ms, and 16000 bytes of 32-bit stereo at 8000 Hz (64000 a second) last 250 ms.
    const Case cases[] = {
        {"8-bit mono 22050", {.sampleRate = 22050}, 22050, 8, false, 44, 1000},
        {"16-bit stereo 44100", {.channels = 2, .sampleRate = 44100, .bitsPerSample = 16}, 44100 * 4 / 2, 16,
         false, 44, 500},
        {"24-bit mono 48000", {.sampleRate = 48000, .bitsPerSample = 24}, 48000 * 3, 24, false, 44, 1000},
        {"32-bit integer stereo", {.channels = 2, .sampleRate = 8000, .bitsPerSample = 32}, 8000 * 8 / 4, 32,
         false, 44, 250},
        {"32-bit float", {.formatTag = 3, .sampleRate = 8000, .bitsPerSample = 32}, 32000, 32, true, 44, 1000},
        {"extensible PCM", {.formatTag = 0xFFFE, .channels = 2, .sampleRate = 8000, .bitsPerSample = 16,
                            .fmtExtra = 24}, 32000, 16, false, 68, 1000},
        {"extensible float", {.formatTag = 0xFFFE, .sampleRate = 8000, .bitsPerSample = 32, .fmtExtra = 24,
                              .extensibleFloat = true}, 32000, 32, true, 68, 1000},
        {"extensible 24-bit integer", {.formatTag = 0xFFFE, .sampleRate = 8000, .bitsPerSample = 24,
                                       .fmtExtra = 24}, 24000, 24, false, 68, 1000},
        {"odd LIST chunk before data, fmt of 18 bytes", {.sampleRate = 8000, .fmtExtra = 2,
                                                         .chunksBeforeData = {list}}, 8000, 8, false,
         46 + list.size(), 1000},
        {"LIST comment holding \"data\" before data", {.sampleRate = 8000, .chunksBeforeData = {comment}}, 8000,
         8, false, 44 + comment.size(), 1000},
        {"chunk with a damaged size before data", {.sampleRate = 8000, .chunksBeforeData = {damaged}}, 8000, 8,
         false, 44 + damaged.size(), 1000},
        // The width comes from the byte rate, whatever the bits field says.
        {"bits field disagrees", {.channels = 2, .sampleRate = 8000, .bitsPerSample = 16, .bitsField = 8},
         32000, 16, false, 44, 1000},
        // 33082 bytes at 11025 bytes a second last 3000.6 ms; dividing by a truncated 11 bytes per
        // millisecond would claim 3007.
        {"duration from exact division", {.sampleRate = 11025, .bitsPerSample = 8}, 11025 * 3 + 7, 8, false,
         44, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The data is zero-filled at the case's length, so only the header differs between cases.
        std::string path = WriteWavFile(dir, "a.wav", c.layout, std::vector<uint8_t>(c.dataBytes, 0));
        WavParser wav;
        ASSERT_TRUE(wav.Open(path, true, nullptr));
        const AudioFileInfo& info = wav.GetInfo();
        EXPECT_EQ(info.formatKind, FormatKind::Wav);
        EXPECT_EQ(info.name, "a.wav");
        EXPECT_EQ(info.path, path);
        EXPECT_EQ(info.sampleRate, int32_t(c.layout.sampleRate));
        EXPECT_EQ(info.channels, c.layout.channels);
        EXPECT_EQ(info.bitsPerSample, c.bits);
        EXPECT_EQ(uint16_t(info.formatTag), c.layout.formatTag);
        // fmtSize counts the 16 basic fmt bytes plus any extension bytes.
        EXPECT_EQ(info.fmtSize, 16 + c.layout.fmtExtra);
        EXPECT_EQ(info.dataOffset, c.dataOffset);
        EXPECT_EQ(info.dataSize, c.dataBytes);
        EXPECT_EQ(info.duration, c.duration);
        // size is the length of the whole file, not just the data chunk.
        EXPECT_EQ(info.size, ReadAll(path).size());
        EXPECT_EQ(wav.IsFloat(), c.isFloat);
        // The overview holds one entry per 10 ms, so 1000 ms gives 100 entries and 250 ms gives
        // 25.
        EXPECT_EQ(wav.GetOverviewPeaks().size(), c.duration / 10);
        EXPECT_EQ(wav.GetOverviewStep(), 10.0);
    }
}

TEST(WavParser, RejectsDamagedAndUnsupportedFiles) {
    // One second of mid-level 8-bit samples at the default layout's 8000 bytes a second.
    const std::vector<uint8_t> second(8000, 128);
    auto valid = MakeWavBytes({}, second);
    // Returns a copy of the valid file with n bytes overwritten at the given offset, so each case
    // breaks a single field.
    auto patched = [&](size_t at, const char* bytes, size_t n) {
        auto copy = valid;
        std::memcpy(copy.data() + at, bytes, n);
        return copy;
    };
    std::vector<uint8_t> dataAtEnd = MakeWavBytes({.withData = false}, {});
    dataAtEnd.insert(dataAtEnd.end(), {'d', 'a', 't', 'a', 0x10, 0});  // size field cut short
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Offsets 0, 8 and 12 hold the RIFF id, the WAVE form type and the first chunk id. 43 bytes is
    // one short of the smallest header. The last two cases set bytesPerSecond to 8000, so only the
    // channel count or the rate is zero.
    const Case cases[] = {
        {"43 bytes", std::vector<uint8_t>(valid.begin(), valid.begin() + 43)},
        {"no RIFF", patched(0, "RIFX", 4)},
        {"no WAVE", patched(8, "AVI ", 4)},
        {"no fmt", patched(12, "junk", 4)},
        {"no data chunk", MakeWavBytes({.chunksBeforeData = {MakeChunk("LIST", std::vector<uint8_t>(40))},
                                        .withData = false}, {})},
        {"data size field cut off", dataAtEnd},
        {"empty data chunk", MakeWavBytes({.dataSizeField = 0}, std::vector<uint8_t>(40, 0))},
        {"40 bits per sample", MakeWavBytes({.bitsPerSample = 40}, second)},
        {"12 bits per sample", MakeWavBytes({.channels = 2, .bitsPerSample = 12}, second)},
        {"16-bit float", MakeWavBytes({.formatTag = 3, .bitsPerSample = 16}, second)},
        {"extensible float of 24 bits", MakeWavBytes({.formatTag = 0xFFFE, .bitsPerSample = 24, .fmtExtra = 24,
                                                      .extensibleFloat = true}, second)},
        {"compressed format tag", MakeWavBytes({.formatTag = 2, .bitsPerSample = 16}, second)},
        {"no channels", MakeWavBytes({.channels = 0, .bytesPerSecond = 8000}, second)},
        {"zero sample rate", MakeWavBytes({.sampleRate = 0, .bytesPerSecond = 8000}, second)},
    };
    // Besides Open failing, a parser left unopened must refuse GetPeaks and read no bytes through
    // ReadAt.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteAll(dir.File("bad.wav"), c.bytes);
        WavParser wav;
        EXPECT_FALSE(wav.Open(dir.File("bad.wav"), true, nullptr));
        std::vector<PeakEntry> peaks;
        EXPECT_FALSE(wav.GetPeaks(0, 10, peaks, 1, 10.0));
        EXPECT_EQ(wav.ReadAt(peaks.data(), 0, 0), 0u);
    }
    WavParser wav;
    TempDir dir;
    EXPECT_FALSE(wav.Open(dir.File("missing.wav"), true, nullptr));
    // A folder path fails to open just as a missing file does.
    EXPECT_FALSE(wav.Open(dir.Path().string(), true, nullptr));
}

TEST(WavParser, DataChunkLongerThanTheFileIsCutAtTheEnd) {
    TempDir dir;
    // The data size field claims 100000 bytes but only 250 follow. At 1000 Hz 8-bit mono, each
    // byte is one millisecond.
    std::string path = WriteWavFile(dir, "cut.wav", {.sampleRate = 1000, .dataSizeField = 100000}, Staircase(250));
    WavParser wav;
    ASSERT_TRUE(wav.Open(path, false, nullptr));
    EXPECT_EQ(wav.GetInfo().dataSize, 250u);
    EXPECT_EQ(wav.GetInfo().duration, 250u);
    const auto data = Staircase(250);
    // Asking for 1000 ms from 200 yields only the 50 frames left before the file ends.
    EXPECT_EQ(WriteRangeBytes(wav, dir, 200, 1000, Target(1000, 1, 8)),
              std::vector<uint8_t>(data.begin() + 200, data.end()));
    std::vector<PeakEntry> peaks;
    // Start 251 lies past the 250 ms of data, so both this call and the WriteRange below fail.
    EXPECT_FALSE(wav.GetPeaks(251, 300, peaks, 1, 1.0));
    EXPECT_FALSE(wav.WriteRange(251, 10, *std::make_unique<OutputFile>(), Target(1000, 1, 8), nullptr));
}

TEST(WavParser, PeaksSplitTheRangeIntoColumnsOfTheFirstChannel) {
    TempDir dir;
    WavParser wav;
    // At 1000 Hz 8-bit mono a millisecond is one frame, and the staircase makes each level equal
    // its frame index.
    ASSERT_TRUE(wav.Open(WriteWavFile(dir, "s.wav", {.sampleRate = 1000}, Staircase(100)), false, nullptr));
    std::vector<PeakEntry> peaks{PeakEntry{1, 2}};
    // GetPeaks appends, keeping the entry already there. Frames 20 to 39 split into 4 columns of 5
    // frames, each entry holding the lowest and highest level in its column.
    ASSERT_TRUE(wav.GetPeaks(20, 40, peaks, 4, 5.0));
    EXPECT_EQ(peaks, (std::vector<PeakEntry>{{1, 2}, {20, 24}, {25, 29}, {30, 34}, {35, 39}}));
    peaks.clear();
    // With 10 columns over only 5 frames, each frame becomes one column, so 5 entries are added
    // rather than 10.
    ASSERT_TRUE(wav.GetPeaks(95, 100, peaks, 10, 0.5));  // more columns than frames
    EXPECT_EQ(peaks, (std::vector<PeakEntry>{{95, 95}, {96, 96}, {97, 97}, {98, 98}, {99, 99}}));
    // Ten 10 ms entries cover the 100 frames, each spanning ten staircase values.
    EXPECT_EQ(wav.GetOverviewPeaks(), (PeakTable{{0, 9}, {10, 19}, {20, 29}, {30, 39}, {40, 49}, {50, 59},
                                                 {60, 69}, {70, 79}, {80, 89}, {90, 99}}));
    // LevelRange is the lowest and highest level in the data, here 0 and 99.
    EXPECT_EQ(wav.LevelRange(), std::make_pair(0, 99));
    // A reversed range and a negative start both fail.
    EXPECT_FALSE(wav.GetPeaks(40, 20, peaks, 1, 1.0));
    EXPECT_FALSE(wav.GetPeaks(-10, 20, peaks, 1, 1.0));

    uint8_t raw[3] = {};
    // ReadAt takes a file offset, not a frame. Data starts at 44, so offset 51 is frame 7.
    EXPECT_EQ(wav.ReadAt(raw, 3, 44 + 7), 3u);
    EXPECT_EQ(raw[0], 7);
    // Offset 143 holds the last data byte, so only 1 of the 3 bytes asked for is read.
    EXPECT_EQ(wav.ReadAt(raw, 3, 44 + 99), 1u);
}

// Integer widths give the signed top byte plus 128. In 16-bit, 0x8000 gives 0, 0 gives 128 and
// 0x7FFF gives 255; in 24-bit, 0xFFFFFF (−1) gives 127 and 0x400000 gives 192. Float levels clamp
// beyond ±1, and NaN gives 128, as the last three float frames show.
TEST(WavParser, LevelsOfEachSampleWidth) {
    struct Case {
        const char* name;
        WavLayout layout;
        std::vector<uint8_t> frames;  // two channels; only the first one counts
        std::vector<uint8_t> levels;
    };
    const Case cases[] = {
        {"8-bit", {.channels = 2}, {0, 200, 128, 255, 255, 0}, {0, 128, 255}},
        {"16-bit", {.channels = 2, .bitsPerSample = 16},
         {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80}, {0, 128, 255}},
        {"24-bit", {.channels = 2, .bitsPerSample = 24},
         {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0, 0, 0}, {127, 192}},
        {"32-bit", {.channels = 2, .bitsPerSample = 32},
         {0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0, 0}, {64, 255}},
        {"float", {.formatTag = 3, .channels = 2, .bitsPerSample = 32},
         FloatBytes({-1.0f, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 2.0f, 0.0f, -3.0f, 0.0f, NAN, 0.0f}),
         {0, 64, 128, 191, 255, 255, 0, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WavLayout layout = c.layout;
        // The rate is fixed at 1000 so each frame is one millisecond, and n columns over n ms give
        // one entry per frame.
        layout.sampleRate = 1000;
        WavParser wav;
        ASSERT_TRUE(wav.Open(WriteWavFile(dir, "l.wav", layout, c.frames), false, nullptr));
        std::vector<PeakEntry> peaks;
        const int64_t n = int64_t(c.levels.size());
        ASSERT_TRUE(wav.GetPeaks(0, n, peaks, n, 1.0));
        ASSERT_EQ(peaks.size(), c.levels.size());
        for (size_t i = 0; i < peaks.size(); ++i) {
            EXPECT_EQ(peaks[i].low, c.levels[i]) << i;
            EXPECT_EQ(peaks[i].high, c.levels[i]) << i;
        }
        auto [low, high] = wav.LevelRange();
        EXPECT_EQ(low, *std::min_element(c.levels.begin(), c.levels.end()));
        EXPECT_EQ(high, *std::max_element(c.levels.begin(), c.levels.end()));
    }
}

// 480000 bytes at the default 8000 bytes a second last 60000 ms, which is 6000 entries at 10 ms
// each. Constant bytes of 128 give a level range of a single value.
TEST(WavParser, OneMinuteGivesSixThousandOverviewEntries) {
    TempDir dir;
    WavParser wav;
    ASSERT_TRUE(wav.Open(WriteWavFile(dir, "m.wav", {}, std::vector<uint8_t>(8000 * 60, 128)), false, nullptr));
    EXPECT_EQ(wav.GetInfo().duration, 60000u);
    EXPECT_EQ(wav.GetOverviewPeaks().size(), 6000u);
    EXPECT_EQ(wav.LevelRange(), std::make_pair(128, 128));
}

TEST(WavParser, WriteRangeConvertsToTheTargetFormat) {
    struct Case {
        const char* name;
        WavLayout source;
        std::vector<uint8_t> data;
        AudioFileInfo target;
        std::vector<uint8_t> expected;
    };
    // Widening appends zero low bytes (0x0201 becomes 00 01 02), and narrowing keeps the top
    // bytes. 16-bit to 8-bit adds 128 to the top byte, so 0x7FFF gives 0xFF and 0x8000 gives 0x00.
    // Floats scale to ±32768, with 1.0 held at 0x7FFF. Extra target channels get silence, 128 for
    // 8-bit, and 8-bit byte 1 becomes 1−128, high byte 0x81.
    const Case cases[] = {
        // Each 8-bit sample goes to both channels at twice the rate, as signed 16-bit with the
        // high byte equal to the sample minus 128.
        {"8-bit mono 500 Hz to 16-bit stereo 1000 Hz", {.sampleRate = 500}, {0, 128, 255},
         Target(1000, 2, 16),
         {0, 0x80, 0, 0x80, 0, 0x80, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0x7F, 0, 0x7F, 0, 0x7F}},
        {"16-bit stereo to 24-bit stereo", {.channels = 2, .sampleRate = 1000, .bitsPerSample = 16},
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, Target(1000, 2, 24),
         {0, 0x01, 0x02, 0, 0x03, 0x04, 0, 0x05, 0x06, 0, 0x07, 0x08}},
        {"float mono to 16-bit stereo", {.formatTag = 3, .sampleRate = 1000, .bitsPerSample = 32},
         FloatBytes({0.5f, -1.0f, 1.0f, 0.0f}), Target(1000, 2, 16),
         {0, 0x40, 0, 0x40, 0, 0x80, 0, 0x80, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0, 0, 0}},
        {"24-bit to 16-bit keeps the top bytes", {.sampleRate = 1000, .bitsPerSample = 24},
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x86}, Target(1000, 1, 16), {0x22, 0x33, 0x55, 0x86}},
        {"16-bit to 8-bit", {.sampleRate = 1000, .bitsPerSample = 16}, {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00},
         Target(1000, 1, 8), {0xFF, 0x00, 0x80}},
        {"three channels keep the third", {.channels = 3, .sampleRate = 1000}, {1, 2, 3, 4, 5, 6},
         Target(1000, 3, 16), {0, 0x81, 0, 0x82, 0, 0x83, 0, 0x84, 0, 0x85, 0, 0x86}},
        {"stereo into four channels leaves the rest silent", {.channels = 2, .sampleRate = 1000}, {1, 2},
         Target(1000, 4, 8), {1, 2, 128, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WavParser wav;
        ASSERT_TRUE(wav.Open(WriteWavFile(dir, "c.wav", c.source, c.data), false, nullptr));
        // Passing the duration as the length covers every frame.
        EXPECT_EQ(WriteRangeBytes(wav, dir, 0, wav.GetInfo().duration, c.target), c.expected);
    }
}

TEST(WavParser, WriteRangeCopiesWholeFramesOfTheRange) {
    TempDir dir;
    WavParser wav;
    ASSERT_TRUE(wav.Open(WriteWavFile(dir, "s.wav", {.sampleRate = 1000}, Staircase(100)), false, nullptr));
    const auto data = Staircase(100);
    // Frames 10 to 29, the 20 ms of the range.
    EXPECT_EQ(WriteRangeBytes(wav, dir, 10, 20, Target(1000, 1, 8)),
              std::vector<uint8_t>(data.begin() + 10, data.begin() + 30));
    // A zero-length range at the very end writes nothing and still succeeds.
    EXPECT_TRUE(WriteRangeBytes(wav, dir, 100, 0, Target(1000, 1, 8)).empty());
    OutputFile closed;
    // An OutputFile that was never created makes the write fail.
    EXPECT_FALSE(wav.WriteRange(0, 10, closed, Target(1000, 1, 8), nullptr));
    OutputFile out;
    ASSERT_TRUE(out.Create(dir.File("x.raw")));
    // A 40-bit target width and a zero target rate both fail, even with an open output.
    EXPECT_FALSE(wav.WriteRange(0, 10, out, Target(1000, 1, 40), nullptr));
    EXPECT_FALSE(wav.WriteRange(0, 10, out, Target(0, 1, 8), nullptr));
}

// A rate change over several copy blocks: every output frame is whole and takes source frame
// k x 44100 / 48000 counted from the range start, so block boundaries add no drift.
TEST(WavParser, RateConversionAcrossBlocks) {
    TempDir dir;
    // Each 16-bit frame holds its own index, cut to 16 bits and stored low byte first, so every
    // output frame names the source frame it came from.
    const uint32_t frames = 250000;
    std::vector<uint8_t> data(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        data[2 * i] = uint8_t(i);
        data[2 * i + 1] = uint8_t(i >> 8);
    }
    WavParser wav;
    ASSERT_TRUE(wav.Open(WriteWavFile(dir, "r.wav", {.sampleRate = 44100, .bitsPerSample = 16}, data), false,
                         nullptr));
    // The sink starts at 200, and the test expects the write to leave it at 300.
    ConsoleProgressSink progress(1000, stderr, false);
    progress.SetValue(200);
    OutputFile out;
    ASSERT_TRUE(out.Create(dir.File("out.raw")));
    // One millisecond past the duration is asked for; the output still ends with the data.
    ASSERT_TRUE(wav.WriteRange(0, wav.GetInfo().duration + 1, out, Target(48000, 1, 16), &progress));
    out.Close();
    EXPECT_EQ(progress.GetValue(), 300);
    auto bytes = ReadAll(dir.File("out.raw"));
    // The count rounds up: 250000 × 48000 / 44100 is 272108.84, so 272109 frames are expected.
    const uint64_t expectedFrames = (uint64_t(frames) * 48000 + 44099) / 44100;
    ASSERT_EQ(bytes.size(), expectedFrames * 2);
    for (uint64_t k = 0; k < expectedFrames; ++k) {
        // The source frame is the floor of k × 44100 / 48000; the last output frame, 272108, maps
        // to source frame 249999.
        uint64_t source = k * 44100 / 48000;
        ASSERT_EQ(bytes[2 * k], uint8_t(source)) << k;
        ASSERT_EQ(bytes[2 * k + 1], uint8_t(source >> 8)) << k;
    }
}
