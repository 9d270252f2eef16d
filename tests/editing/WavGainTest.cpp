// Gain and fades applied to WAV files in place.
#include "editing/WAVGain.h"
#include "formats/ConsoleSinks.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using namespace testsupport;

// Copies count 16-bit samples starting at dataOffset. The tests pass 44, the header length they
// compare as unchanged.
std::vector<int16_t> Samples(const std::vector<uint8_t>& file, size_t dataOffset, size_t count) {
    std::vector<int16_t> out(count);
    std::memcpy(out.data(), file.data() + dataOffset, count * 2);
    return out;
}

// The samples go into a stereo 16-bit WAV with a trailing LIST chunk, so gain has to touch only
// the data chunk.
TEST(WavGain, GainScalesOnlyTheDataChunk) {
    TempDir dir;
    ScopedTmpdir tmp(dir.Path().string());
    std::vector<int16_t> pcm = {1000, -1000, 16000, -32768, 5, 7};
    pcm.resize(2000, 0);
    std::vector<uint8_t> data(pcm.size() * 2);
    std::memcpy(data.data(), pcm.data(), data.size());
    WavLayout layout{.channels = 2, .sampleRate = 44100, .bitsPerSample = 16};
    auto bytes = MakeWavBytes(layout, data);
    const auto list = MakeChunk("LIST", {'I', 'N', 'F', 'O', 'a', 'b', 'c', 'd'});
    bytes.insert(bytes.end(), list.begin(), list.end());
    const std::string path = dir.File("a.wav");
    WriteAll(path, bytes);

    WAVGain gain;
    // +6 dB scales by about 1.995 and the result is truncated. 1000 becomes 1995, 16000 becomes
    // 31924, 5 becomes 9 (from 9.98) and 7 becomes 13. -32768 clamps to -32767.
    EXPECT_EQ(gain.ChangeGain(path, 6, false, nullptr), "");
    const auto after = ReadAll(path);
    ASSERT_EQ(after.size(), bytes.size());
    EXPECT_EQ(Samples(after, 44, 6), (std::vector<int16_t>{1995, -1995, 31924, -32767, 9, 13}));
    // The header bytes, the trailing LIST chunk and the file size must all come out unchanged.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 44, bytes.begin()));
    EXPECT_TRUE(std::equal(after.end() - list.size(), after.end(), list.begin())) << "trailing chunk kept";
    // Only a.wav may remain in the folder afterwards.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename(), "a.wav") << "working copies are not left behind";
}

TEST(WavGain, FadesFallAndRise) {
    TempDir dir;
    const std::string path = dir.File("tone.wav");
    // 4410 stereo frames at 44100 Hz is 0.1 s of a constant 20000.
    std::vector<int16_t> pcm(2 * 4410, 20000);
    WriteWav16(path, 44100, 2, pcm);
    const auto size = std::filesystem::file_size(path);
    WAVGain gain;
    ASSERT_EQ(gain.FadeIn(path, nullptr), "");
    auto in = Samples(ReadAll(path), 44, pcm.size());
    // The fade-in starts at 0.01 of the level, which is -40 dB: 20000 becomes 200. Index 4410 is
    // frame 2205, halfway through, so it expects 0.01 + 0.99 × 0.5 of the level, a linear ramp up
    // to the full level.
    EXPECT_EQ(in.front(), 200);                       // -40 dB
    EXPECT_NEAR(in[4410], 20000 * (0.01 + 0.99 * 0.5), 2);
    EXPECT_GT(in.back(), 19990);
    // Even indices are the first channel, and its samples must never fall.
    for (size_t i = 2; i < in.size(); i += 2)
        EXPECT_GE(in[i], in[i - 2]);
    WriteWav16(path, 44100, 2, pcm);
    // The file is rewritten first so that the fade-out starts from the unfaded tone. It must end
    // near 200 and keep the file size.
    ASSERT_EQ(gain.FadeOut(path, nullptr), "");
    auto out = Samples(ReadAll(path), 44, pcm.size());
    EXPECT_EQ(out.front(), 20000);
    EXPECT_LT(out.back(), 210);
    EXPECT_EQ(std::filesystem::file_size(path), size);
}

TEST(WavGain, DetectionAndFailuresLeaveTheFileAlone) {
    TempDir dir;
    const std::string half = dir.File("half.wav"), silent = dir.File("silent.wav"), text = dir.File("x.wav");
    std::vector<int16_t> halfScale = {0, 16384, -16384, 100};
    halfScale.resize(800, 0);
    WriteWav16(half, 8000, 1, halfScale);
    WriteWav16(silent, 8000, 1, std::vector<int16_t>(800, 0));
    WriteAll(text, std::vector<uint8_t>(100, 'x'));
    WAVGain gain;
    // The detected gain is the whole-dB boost that brings the peak to full scale. A peak of 16384,
    // half of full scale, gives +6. Silence gives 0, and a file that is not a WAV gives nullopt.
    EXPECT_EQ(gain.DetectGainForFile(half), 6);
    EXPECT_EQ(gain.DetectGainForFile(silent), 0);
    EXPECT_EQ(gain.DetectGainForFile(text), std::nullopt);

    const auto before = ReadAll(silent);
    // With the flag set, the measured gain replaces the given 5. Silence measures 0, so the bytes
    // must stay the same.
    EXPECT_EQ(gain.ChangeGain(silent, 5, true, nullptr), "") << "silence measures 0 dB: no change";
    EXPECT_EQ(ReadAll(silent), before);
    EXPECT_EQ(gain.ChangeGain(half, 0, false, nullptr), "");
    // With the flag, the text file fails at detection. Without it, the gain itself fails. Either
    // way the file is left untouched.
    EXPECT_EQ(gain.ChangeGain(text, 3, true, nullptr), "Invalid gain value.");
    EXPECT_EQ(gain.ChangeGain(text, 3, false, nullptr), "Unable to apply gain.");
    EXPECT_EQ(ReadAll(text), std::vector<uint8_t>(100, 'x'));
    // A missing file fails before any fade is applied.
    EXPECT_EQ(gain.FadeIn(dir.File("missing.wav"), nullptr), "Invalid gain parameters.");
}

}  // namespace
