// Gain and fades applied to MP3 files by rewriting global_gain, checked against the encoder's own
// frames, an independent decoder and its CRC check.
#include "editing/MP3Gain.h"
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

using namespace testsupport;

// Reads 8 bits most-significant first from any bit offset, so a field may span two bytes.
int GetBits8(const uint8_t* p, size_t bit) {
    int v = 0;
    for (size_t i = 0; i < 8; ++i)
        v = (v << 1) | ((p[(bit + i) / 8] >> (7 - (bit + i) % 8)) & 1);
    return v;
}

// Every global_gain of every audio frame, frame by frame, read by the standard's layout.
std::vector<std::vector<int>> GlobalGains(const std::string& path) {
    ConsolePromptSink prompt(nullptr);
    Mp3Controller controller(prompt);
    EXPECT_TRUE(controller.Open(path, false, nullptr));
    const auto bytes = ReadAll(path);
    std::vector<std::vector<int>> gains;
    for (size_t f = 0; f < controller.FrameCount(); ++f) {
        // The header is located through the controller's frame table, not by scanning the bytes
        // here.
        const uint8_t* h = bytes.data() + controller.FrameOffset(static_cast<int64_t>(f));
        // Version bits 3 mean MPEG-1, channel mode 3 means mono, and a protection bit of 0 means a
        // CRC follows the header.
        const bool mpeg1 = ((h[1] >> 3) & 3) == 3, mono = (h[3] >> 6) == 3, crc = !(h[1] & 1);
        const uint8_t* side = h + (crc ? 6 : 4);
        const int channels = mono ? 1 : 2;
        // Skips main_data_begin, the private bits and, for MPEG-1, scfsi: 9 + 5 + 4 = 18 mono or 9
        // + 3 + 8 = 20 stereo. For MPEG-2 and 2.5 it is 8 + 1 or 8 + 2.
        size_t bit = mpeg1 ? (mono ? 18 : 20) : (mono ? 9 : 10);
        std::vector<int> frame;
        for (int gr = 0; gr < (mpeg1 ? 2 : 1); ++gr)
            for (int ch = 0; ch < channels; ++ch) {
                // global_gain follows the 12-bit part2_3_length and the 9-bit big_values.
                frame.push_back(GetBits8(side, bit + 21));
                // One granule/channel block is 59 bits in MPEG-1 and 63 in MPEG-2/2.5, whose
                // scalefac_compress is 9 bits instead of 4 and which has no preflag.
                bit += mpeg1 ? 59 : 63;
            }
        gains.push_back(frame);
    }
    return gains;
}

// Peak-normalised RMS of the decoded file as 16-bit samples (independent decoder).
double DecodedRms(const std::string& path) {
    std::string pcm;
    // mpg123 -s writes the decoded raw 16-bit samples to stdout, which RunCommand captures in pcm.
    EXPECT_EQ(RunCommand("mpg123 -q -s '" + path + "' 2>/dev/null", &pcm), 0);
    const size_t n = pcm.size() / 2;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        int16_t s;
        std::memcpy(&s, pcm.data() + 2 * i, 2);
        sum += double(s) * s;
    }
    // max(n, 1) keeps empty output from dividing by zero.
    return std::sqrt(sum / std::max<size_t>(n, 1));
}

struct Case {
    const char* name;
    Mp3Spec spec;
};

// Two 1.5 dB steps make +3 dB. The cases cover MPEG-1, 2 and 2.5, mono and stereo, with and
// without CRC, and VBR.
TEST(Mp3Gain, PlusThreeDbAddsTwoStepsLosslesslyAndKeepsCrcsValid) {
    const Case cases[] = {
        {"MPEG-1 joint stereo, CRC", {.sampleRate = 44100, .crc = true}},
        {"MPEG-2 mono", {.sampleRate = 22050, .mode = Mp3Mode::Mono, .bitrateKbps = 64}},
        {"MPEG-2.5 stereo, CRC", {.sampleRate = 11025, .mode = Mp3Mode::Stereo, .bitrateKbps = 32, .crc = true}},
        {"MPEG-1 VBR", {.sampleRate = 48000, .vbr = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("a.mp3");
        // A louder tone, a silent gap and a quieter tone, so frames of different levels are
        // present.
        ASSERT_GT(EncodeToneMp3(path, {{1.0, 440, 0.2}, {0.3, 0, 0}, {1.0, 1000, 0.1}}, c.spec), 0);
        const auto before = ReadAll(path);
        const auto gainsBefore = GlobalGains(path);
        const double rmsBefore = DecodedRms(path);

        ConsolePromptSink prompt(nullptr);
        MP3Gain gain(prompt);
        ASSERT_EQ(gain.ChangeGain(path, 3, false, nullptr), "");
        const auto after = ReadAll(path);
        // The gain change is made in place: the file keeps its size and frame count.
        ASSERT_EQ(after.size(), before.size());
        const auto gainsAfter = GlobalGains(path);
        ASSERT_EQ(gainsAfter.size(), gainsBefore.size());
        size_t changedBytes = 0;
        for (size_t i = 0; i < before.size(); ++i)
            changedBytes += before[i] != after[i];
        for (size_t f = 0; f < gainsBefore.size(); ++f)
            for (size_t g = 0; g < gainsBefore[f].size(); ++g)
                EXPECT_EQ(gainsAfter[f][g], gainsBefore[f][g] ? gainsBefore[f][g] + 2 : 0) << f;
        // Only side information changed: at most a few bytes per frame.
        EXPECT_LE(changedBytes, gainsBefore.size() * 8);
        // The decoded RMS must grow by 10^(3/20) ≈ 1.413, within 0.03.
        EXPECT_NEAR(DecodedRms(path) / rmsBefore, std::pow(10.0, 3.0 / 20), 0.03);
        std::string errors;
        // With crccheck, ffmpeg reports any CRC mismatch on stderr, which is redirected into
        // errors; an empty result means every CRC still matches.
        RunCommand("ffmpeg -nostdin -v error -err_detect crccheck -i '" + path + "' -f null - 2>&1", &errors);
        EXPECT_EQ(errors, "");
    }
}

TEST(Mp3Gain, FadesFallAndRiseOverTheFrames) {
    TempDir dir;
    const std::string path = dir.File("a.mp3");
    ASSERT_GT(EncodeToneMp3(path, {{3.0, 440, 0.3}}, {.crc = true}), 0);
    const auto original = ReadAll(path);
    const auto gains = GlobalGains(path);
    ConsolePromptSink prompt(nullptr);
    MP3Gain gain(prompt);
    for (bool in : {true, false}) {
        // Each fade starts from the same original bytes, so steps are measured against the same
        // gains.
        WriteAll(path, original);
        ASSERT_EQ(in ? gain.FadeIn(path, nullptr) : gain.FadeOut(path, nullptr), "");
        EXPECT_EQ(ReadAll(path).size(), original.size());
        const auto faded = GlobalGains(path);
        const size_t n = faded.size();
        std::vector<int> steps;
        for (size_t f = 0; f < n; ++f)
            steps.push_back(faded[f][0] - gains[f][0]);
        // A fade in starts 27 steps (-40.5 dB) down (a granule already quieter than that goes to
        // 0); a fade out ends deep down; the loud end is left as it was; monotonic between.
        if (in)
            EXPECT_EQ(steps.front(), std::max(-27, -gains.front()[0]));
        else
            EXPECT_LE(steps.back(), -20);
        // The loud end is the last frame for a fade in and the first for a fade out.
        EXPECT_EQ(in ? steps.back() : steps.front(), 0);
        for (size_t f = 1; f < n; ++f)
            EXPECT_TRUE(in ? steps[f] >= steps[f - 1] : steps[f] <= steps[f - 1]) << f;
        std::string errors;
        RunCommand("ffmpeg -nostdin -v error -err_detect crccheck -i '" + path + "' -f null - 2>&1", &errors);
        EXPECT_EQ(errors, "");
    }
}

TEST(Mp3Gain, FailuresLeaveTheFileUntouched) {
    TempDir dir;
    // With the temporary directory pointed at the test directory, the final loop can see any "CZG"
    // file left behind.
    ScopedTmpdir tmp(dir.Path().string());
    ConsolePromptSink prompt(nullptr);
    MP3Gain gain(prompt);
    const std::string text = dir.File("x.mp3");
    WriteAll(text, std::vector<uint8_t>(500, 'x'));
    // 500 bytes of 'x' contain no frames, so the change fails and the bytes are left exactly as
    // written.
    EXPECT_EQ(gain.ChangeGain(text, 3, false, nullptr), "Unable to apply gain.");
    EXPECT_EQ(ReadAll(text), std::vector<uint8_t>(500, 'x'));
    // A path with no file behind it is refused with the parameters message.
    EXPECT_EQ(gain.FadeOut(dir.File("none.mp3"), nullptr), "Invalid gain parameters.");

    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_NE(entry.path().filename().string().rfind("CZG", 0), 0u) << entry.path();
}

}  // namespace
