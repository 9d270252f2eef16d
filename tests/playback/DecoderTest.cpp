/*
 * Tests the playback decoders, which turn WAV and MP3 files opened through their parsers into
 * 16-bit stereo samples at 44100 Hz. Samples are read through DecoderSlot or through a decoder
 * directly. DecodeAll opens a fragment, reads chunk after chunk until Read returns false, keeps
 * only the produced part of each chunk, then closes the slot. The fixture writes each source under
 * a numbered name in one temporary folder and hands back the parser or controller, which the
 * caller keeps alive while decoding. Cases cover format conversion, chunk seams, empty and refused
 * fragments, bounded reads at absurd rates, MP3 pitch and length, and which decoder the slot
 * holds.
 */
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "formats/WavParser.h"
#include "playback/DecoderSlot.h"
#include "playback/MP3Decoder.h"
#include "playback/WAVDecoder.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"
#include "support/ToneAnalysis.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace testsupport;

namespace {

// Everything the slot produces for a fragment, read in chunks of chunkSamples.
std::vector<StereoSample16> DecodeAll(DecoderSlot& slot, const Fragment& fragment,
                                      int64_t chunkSamples = 51200) {
    std::vector<StereoSample16> all;
    if (!slot.Open(fragment))
        return all;
    std::vector<StereoSample16> chunk(static_cast<size_t>(chunkSamples));
    int64_t produced = 0;
    // produced says how much of the chunk was filled. The loop stops on the first false, and
    // samples from that call are not kept.
    while (slot.Read(chunk.data(), chunkSamples, produced))
        all.insert(all.end(), chunk.begin(), chunk.begin() + produced);
    slot.Close();
    return all;
}

// Only the left channel, for comparing against mono expectations.
std::vector<int16_t> Lefts(const std::vector<StereoSample16>& samples) {
    std::vector<int16_t> left;
    for (const auto& s : samples)
        left.push_back(s.left);
    return left;
}

class Decoders : public ::testing::Test {
protected:
    std::unique_ptr<WavParser> OpenWav(const WavLayout& layout, const std::vector<uint8_t>& data) {
        // The running counter gives every source its own file, so several can stay open at once.
        const std::string path = m_dir.File("w" + std::to_string(m_files++) + ".wav");
        WriteAll(path, MakeWavBytes(layout, data));
        auto parser = std::make_unique<WavParser>();
        // EXPECT rather than ASSERT because this function returns a value; the parser is handed
        // back even when Open fails.
        EXPECT_TRUE(parser->Open(path, false, nullptr)) << path;
        return parser;
    }
    std::unique_ptr<Mp3Controller> OpenMp3(const std::vector<ToneSegment>& tones, const Mp3Spec& spec) {
        const std::string path = m_dir.File("m" + std::to_string(m_files++) + ".mp3");
        EXPECT_GT(EncodeToneMp3(path, tones, spec), 0);
        auto controller = std::make_unique<Mp3Controller>(m_prompt);
        EXPECT_TRUE(controller->Open(path, false, nullptr)) << path;
        return controller;
    }

    TempDir m_dir;
    ConsolePromptSink m_prompt{nullptr};
    int m_files = 0;
};

TEST_F(Decoders, WavFormatsBecomeStereoSixteenBitAt44100) {
    struct Case {
        const char* what;
        WavLayout layout;
        std::vector<uint8_t> data;
        std::vector<StereoSample16> expected;
    };
    // The brace lists fill WavLayout in order: format tag, channels, rate, bits per sample. 8-bit
    // becomes (byte − 128) × 256, so 0xFF gives 32512. Wider integers keep their top 16 bits, so
    // 0x123456 gives 0x1234, and float 0.5 gives 16383. Mono is copied to both sides, and a third
    // channel is dropped.
    const Case cases[] = {
        {"8-bit mono", {1, 1, 44100, 8}, {0x80, 0x00, 0xFF}, {{0, 0}, {-32768, -32768}, {32512, 32512}}},
        {"24-bit stereo", {1, 2, 44100, 24}, {0x56, 0x34, 0x12, 0x00, 0x00, 0x80}, {{0x1234, -32768}}},
        {"16-bit mono at 22050 gives each sample twice", {1, 1, 22050, 16}, {1, 0, 2, 0},
         {{1, 1}, {1, 1}, {2, 2}, {2, 2}}},
        {"32-bit integer, extensible PCM", {0xFFFE, 1, 44100, 32, 0, 0, 24, false},
         {0x00, 0x00, 0x34, 0x12}, {{0x1234, 0x1234}}},
        {"32-bit float, extensible float", {0xFFFE, 1, 44100, 32, 0, 0, 24, true},
         {0x00, 0x00, 0x00, 0x3F}, {{16383, 16383}}},
        {"three channels play the first two", {1, 3, 44100, 16}, {1, 0, 2, 0, 3, 0}, {{1, 2}}},
    };
    for (const Case& c : cases) {
        // Padded with silence to 100 ms, as the controller wants some duration.
        std::vector<uint8_t> data = c.data;
        // Bytes per source frame. Expected samples × rate / 44100 counts the source frames, so 4
        // bytes over 4 × 22050 / 44100 = 2 frames give 2 bytes a frame.
        const size_t frame = c.data.size() / (c.expected.size() * c.layout.sampleRate / 44100);
        // Pads to a tenth of a second of frames with silence: 0x80 for unsigned 8-bit, 0
        // otherwise.
        data.resize(frame * c.layout.sampleRate / 10, c.layout.bitsPerSample == 8 ? 0x80 : 0);
        auto source = OpenWav(c.layout, data);
        DecoderSlot slot;
        auto samples = DecodeAll(slot, Fragment{source.get(), 0, 0, 1000});
        // 100 ms at 44100 Hz is 4410 samples, whatever the source rate.
        EXPECT_EQ(samples.size(), 4410u) << c.what;
        // Only the leading samples carry the test values; the rest is padding.
        samples.resize(std::min(samples.size(), c.expected.size()));
        EXPECT_EQ(samples, c.expected) << c.what;
    }
}

// Chunks of 1000 samples put chunk edges inside the data, where a lost or repeated frame would
// show in the staircase. At 22050 Hz each frame must appear exactly twice.
TEST_F(Decoders, WavChunksCoverEveryFrameOnce) {
    // A staircase: frame i holds the value i.
    std::vector<uint8_t> data;
    for (int i = 0; i < 4410; ++i) {
        data.push_back(static_cast<uint8_t>(i & 0xFF));
        data.push_back(static_cast<uint8_t>(i >> 8));
    }
    DecoderSlot slot;
    auto at44100 = OpenWav({1, 1, 44100, 16}, data);
    std::vector<int16_t> expected;
    for (int i = 0; i < 4410; ++i)
        expected.push_back(static_cast<int16_t>(i));
    EXPECT_EQ(Lefts(DecodeAll(slot, Fragment{at44100.get(), 0, 0, 1000}, 1000)), expected);

    auto at22050 = OpenWav({1, 1, 22050, 16}, data);
    std::vector<int16_t> twice;
    for (int i = 0; i < 4410; ++i)
        twice.insert(twice.end(), 2, static_cast<int16_t>(i));
    EXPECT_EQ(Lefts(DecodeAll(slot, Fragment{at22050.get(), 0, 0, 1000}, 1000)), twice);
}

TEST_F(Decoders, FragmentsThatGiveNothing) {
    std::vector<uint8_t> data(44100 * 2, 0x10);
    auto source = OpenWav({1, 1, 44100, 16}, data);
    std::vector<StereoSample16> out(100);
    int64_t produced = -1;

    WAVDecoder empty;
    // A fragment whose last field is 0 opens but yields nothing: Read returns false and sets
    // produced to 0.
    ASSERT_TRUE(empty.Open(Fragment{source.get(), 0, 300, 0}));
    EXPECT_FALSE(empty.Read(out.data(), 100, produced));
    EXPECT_EQ(produced, 0);

    // A width the table has no rule for produces nothing.
    source->GetInfo().bitsPerSample = 40;
    WAVDecoder wide;
    ASSERT_TRUE(wide.Open(Fragment{source.get(), 0, 0, 500}));
    EXPECT_FALSE(wide.Read(out.data(), 100, produced));
    // Restored because the same parser is used by the cases below.
    source->GetInfo().bitsPerSample = 16;

    // Each decoder refuses a source of the other kind.
    auto mp3 = OpenMp3({{0.5, 440, 0.5}}, Mp3Spec{});
    WAVDecoder wav;
    EXPECT_FALSE(wav.Open(Fragment{mp3.get(), 0, 0, 500}));
    MP3Decoder mpeg(nullptr);
    // The MP3 decoder's Open result is not checked here, but its Read must still fail on a WAV
    // source.
    mpeg.Open(Fragment{source.get(), 0, 0, 500});
    EXPECT_FALSE(mpeg.Read(out.data(), 100, produced));

    DecoderSlot slot;
    // A null source is refused, and the slot then has nothing to read.
    EXPECT_FALSE(slot.Open(Fragment{nullptr, 0, 0, 500}));
    EXPECT_FALSE(slot.Read(out.data(), 100, produced));
}

TEST_F(Decoders, AbsurdWavRatesReadInBoundedSteps) {
    // Headers whose rate and width would ask for gigabytes of source per chunk of output: the
    // decoder reads at most a few megabytes at a time and still gets through the data.
    struct Case {
        const char* what;
        WavLayout layout;
    };
    const Case cases[] = {
        {"2 GHz stereo 8-bit", {1, 2, 2000000000, 8}},
        {"1 GHz mono 32-bit", {1, 1, 1000000000, 32, 4000000000u}},
    };
    // 4 MiB per step, so 12 MiB of data needs at least three steps. At 2 GHz stereo 8-bit (4e9
    // bytes a second), one 51200-sample chunk of output would otherwise want about 4.6 GB.
    constexpr int64_t kMaxStepBytes = int64_t{4} << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 12 MB: three milliseconds at these rates.
        auto source = OpenWav(c.layout, std::vector<uint8_t>(12 << 20, 0x40));
        ASSERT_TRUE(source);
        WAVDecoder decoder;
        ASSERT_TRUE(decoder.Open(Fragment{source.get(), 0, 0, 1000}));
        std::vector<StereoSample16> out(51200);
        int64_t produced = 0;
        // CurrentPos ends equal to the file size, so the steps between reads are measured in file
        // bytes.
        int64_t position = decoder.CurrentPos();
        int reads = 0;
        while (decoder.Read(out.data(), 51200, produced)) {
            EXPECT_LE(decoder.CurrentPos() - position, kMaxStepBytes);
            position = decoder.CurrentPos();
            ++reads;
        }
        EXPECT_GE(reads, 3);
        // The decoder must consume every byte up to the end of the file.
        EXPECT_EQ(position, static_cast<int64_t>(source->GetInfo().size));
    }
}

TEST_F(Decoders, Mp3ToneDecodesAtItsPitchAndLength) {
    struct Case {
        int rate;
        double frequency;
    };
    for (const Case& c : {Case{44100, 1000.0}, Case{22050, 500.0}, Case{48000, 750.0}}) {
        Mp3Spec spec;
        spec.sampleRate = c.rate;
        // The tone's 0.5 matches the expected measured amplitude of about 16384, half of full
        // scale.
        auto source = OpenMp3({{2.0, c.frequency, 0.5}}, spec);
        DecoderSlot slot;
        const auto samples = DecodeAll(slot, Fragment{source.get(), 0, 500, 1000});
        // 1000 ms at 44100 Hz, give or take a frame of rounding at each end.
        EXPECT_NEAR(static_cast<double>(samples.size()), 44100.0, 2500.0) << c.rate;
        const auto left = Lefts(samples);
        ASSERT_GT(left.size(), 10000u);
        // Measured over half a second starting 100 ms in, away from the fragment's edges. Little
        // energy at twice the frequency shows that the pitch was kept.
        const double wanted = ToneAmplitude(left.data() + 4410, 22050, c.frequency, 44100);
        const double octave = ToneAmplitude(left.data() + 4410, 22050, c.frequency * 2, 44100);
        EXPECT_NEAR(wanted, 16384.0, 1500.0) << c.rate;
        EXPECT_LT(octave, 500.0) << c.rate;
        // The mono source is copied to both channels.
        for (const auto& s : samples)
            ASSERT_EQ(s.left, s.right);
    }
}

TEST_F(Decoders, SlotKeepsOrReplacesTheDecoderByKind) {
    auto mp3a = OpenMp3({{1.0, 440, 0.5}}, Mp3Spec{});
    auto mp3b = OpenMp3({{1.0, 880, 0.5}}, Mp3Spec{});
    auto wav = OpenWav({1, 2, 44100, 16}, std::vector<uint8_t>(44100 * 4, 0x20));
    DecoderSlot slot;

    // Two MP3 fragments in a row reuse the same decoder object. A WAV fragment swaps in a
    // WAVDecoder, and a later MP3 fragment swaps an MP3Decoder back in.
    EXPECT_FALSE(DecodeAll(slot, Fragment{mp3a.get(), 0, 0, 500}).empty());
    IDecoder* first = slot.Current();
    ASSERT_NE(dynamic_cast<MP3Decoder*>(first), nullptr);
    EXPECT_FALSE(DecodeAll(slot, Fragment{mp3b.get(), 0, 0, 500}).empty());
    EXPECT_EQ(slot.Current(), first);

    const auto pcm = DecodeAll(slot, Fragment{wav.get(), 0, 0, 500});
    EXPECT_NE(dynamic_cast<WAVDecoder*>(slot.Current()), nullptr);
    // 500 ms of a 44100 Hz stereo 16-bit file is 22050 samples, and bytes of 0x20 read as 0x2020.
    ASSERT_EQ(pcm.size(), 22050u);
    EXPECT_EQ(pcm.front(), (StereoSample16{0x2020, 0x2020}));

    EXPECT_FALSE(DecodeAll(slot, Fragment{mp3a.get(), 0, 0, 500}).empty());
    EXPECT_NE(dynamic_cast<MP3Decoder*>(slot.Current()), nullptr);
    // Reset forgets the fragment.
    EXPECT_EQ(slot.Current()->CurrentPos(), -1);
    EXPECT_EQ(slot.Current()->GetFragment().source, nullptr);
}

}  // namespace
