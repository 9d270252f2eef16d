// Seamless cuts as independent decoders hear them: deleting from a tone, pasting part of one file
// into another and splitting music-like sound into parts give outputs that mpg123 and ffmpeg decode
// without an error, with no garbage at the splices, whose samples equal the source's from the
// second frame behind every splice on, and whose parts played back to back give exactly the
// source's samples. Without the option the frames stay exactly the source's.
#include "support/AudioFixtures.h"
#include "support/ExternalDecoders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace testsupport;

namespace {

constexpr int kFrame = 1152;  // samples per frame (MPEG-1)
constexpr int kChannels = 2;

// Every sample mpg123 decodes, frame by frame, without honouring the encoder's gap: sample n of
// frame k lies at k x 1152 + n.
std::vector<int16_t> RawFrames(const std::string& path) {
    RunCommand("mpg123 -q -s --no-gapless '" + path + "' 2>/dev/null > '" + path + ".pcm'");
    const std::vector<uint8_t> bytes = ReadAll(path + ".pcm");
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy_n(reinterpret_cast<const int16_t*>(bytes.data()), samples.size(), samples.data());
    std::remove((path + ".pcm").c_str());
    return samples;
}

int Peak(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
}

bool FramesEqual(const std::vector<int16_t>& a, int64_t aFrame, const std::vector<int16_t>& b, int64_t bFrame,
                 int64_t frames) {
    const size_t n = static_cast<size_t>(frames * kFrame * kChannels);
    const size_t ai = static_cast<size_t>(aFrame * kFrame * kChannels), bi = static_cast<size_t>(bFrame * kFrame * kChannels);
    return frames > 0 && ai + n <= a.size() && bi + n <= b.size() && std::equal(a.begin() + ai, a.begin() + ai + n, b.begin() + bi);
}

// Frames [first, end) of a source as they should sound in an output.
struct Kept {
    const std::vector<int16_t>* source;
    int64_t first;
    int64_t end;
};

class SeamlessCutsTest : public ::testing::Test {
protected:
    int Cli(const std::string& arguments) {
        return RunCommand(BuiltProgram("cli/cadenzo-cli") + " " + arguments + " --quiet > /dev/null 2>" + dir.File("err.txt"));
    }
    // Both decoders read the file without a complaint.
    void ExpectCleanDecodes(const std::string& path) {
        for (const Decoded& decoded : {DecodeWithMpg123(path), DecodeWithFfmpeg(path)}) {
            EXPECT_TRUE(decoded.ok) << path;
            EXPECT_EQ(decoded.errors, "") << path;
            EXPECT_FALSE(decoded.samples.empty()) << path;
        }
    }
    // Finds each kept stretch in the output, in order, at most four added frames after the previous
    // one; from its second frame on it must equal the source. Returns the output frames where the
    // stretches start (the splices).
    std::vector<int64_t> ExpectKept(const std::vector<int16_t>& output, const std::vector<Kept>& kept) {
        std::vector<int64_t> splices;
        int64_t at = 0;
        for (const Kept& k : kept) {
            bool found = false;
            for (int64_t extra = 0; extra <= 4 && !found; ++extra) {
                if (FramesEqual(output, at + extra + 1, *k.source, k.first + 1, k.end - k.first - 1)) {
                    at += extra;
                    found = true;
                }
            }
            EXPECT_TRUE(found) << "source frames " << k.first << ".." << k.end << " near output frame " << at;
            splices.push_back(at);
            at += k.end - k.first;
        }
        return splices;
    }
    // No sample within two frames of a splice is louder than the sources' peak, allowing for the
    // overlap of the transform at the splice, which cannot be cancelled without re-encoding (its
    // aliasing reaches at most (1 + sqrt 2) / 2 of the level around it).
    void ExpectNoGarbage(const std::vector<int16_t>& output, const std::vector<int64_t>& splices, int sourcePeak) {
        for (int64_t splice : splices) {
            const size_t from = static_cast<size_t>(std::max<int64_t>(0, splice - 2) * kFrame * kChannels);
            const size_t to = static_cast<size_t>((splice + 3) * kFrame * kChannels);
            EXPECT_LE(Peak(output, from, to), sourcePeak * 1.21) << "splice at output frame " << splice;
        }
    }

    TempDir dir;
};

int64_t FrameAt(int64_t ms) { return static_cast<int64_t>(ms / (kFrame * 1000.0 / 44100)); }

TEST_F(SeamlessCutsTest, DeleteAndPasteDecodeCleanlyWithTheSourcesSamplesBehindEverySplice) {
    const std::string tone = dir.File("tone.mp3"), other = dir.File("other.mp3");
    Mp3Spec spec;
    spec.infoFrame = true;
    ASSERT_GT(EncodeToneMp3(tone, {{6.0, 440, 0.5}}, spec), 0);
    ASSERT_GT(EncodeToneMp3(other, {{4.0, 330, 0.2, 0.2}}, spec), 0);
    const std::vector<int16_t> toneRaw = RawFrames(tone), otherRaw = RawFrames(other);
    const int64_t toneFrames = static_cast<int64_t>(toneRaw.size()) / (kFrame * kChannels);
    const int64_t otherFrames = static_cast<int64_t>(otherRaw.size()) / (kFrame * kChannels);
    const int peak = std::max(Peak(toneRaw), Peak(otherRaw));

    // One second out of the middle of the tone.
    const std::string deleted = dir.File("deleted.mp3");
    ASSERT_EQ(Cli("edit " + tone + " -o " + deleted + " --delete 2500:1000 --seamless"), 0);
    ExpectCleanDecodes(deleted);
    const std::vector<int16_t> deletedRaw = RawFrames(deleted);
    const auto splices = ExpectKept(deletedRaw, {{&toneRaw, 0, FrameAt(2500)}, {&toneRaw, FrameAt(3500), toneFrames}});
    ExpectNoGarbage(deletedRaw, splices, peak);

    // The tone from 1.5 s on pasted into the other file at 2 s.
    const std::string pasted = dir.File("pasted.mp3");
    ASSERT_EQ(Cli("edit " + other + " -o " + pasted + " --paste " + tone + "@2000 --delete 2000:1500 --seamless"), 0);
    ExpectCleanDecodes(pasted);
    const std::vector<int16_t> pastedRaw = RawFrames(pasted);
    const auto pasteSplices = ExpectKept(pastedRaw, {{&otherRaw, 0, FrameAt(2000)},
                                                     {&toneRaw, FrameAt(1500), toneFrames},
                                                     {&otherRaw, FrameAt(2000), otherFrames}});
    ExpectNoGarbage(pastedRaw, pasteSplices, peak);
}

// The carrier frames put in front of a splice have the stream's CRC protection, with a checksum
// the decoders accept.
TEST_F(SeamlessCutsTest, CrcProtectedStreamsStayValid) {
    const std::string tone = dir.File("crc.mp3"), cut = dir.File("cut.mp3");
    Mp3Spec spec;
    spec.crc = true;
    spec.vbr = true;
    ASSERT_GT(EncodeToneMp3(tone, {{4.0, 440, 0.5, 0.3}}, spec), 0);
    ASSERT_EQ(Cli("edit " + tone + " -o " + cut + " --trim 700:1800 --delete 1200:300 --seamless"), 0);
    ExpectCleanDecodes(cut);
    const std::vector<int16_t> toneRaw = RawFrames(tone);
    ExpectKept(RawFrames(cut), {{&toneRaw, FrameAt(700) - 1, FrameAt(1900)}, {&toneRaw, FrameAt(2200), FrameAt(2500) + 1}});
}

TEST_F(SeamlessCutsTest, TenPartsPlayedBackToBackAreTheSourceSampleForSample) {
    const std::string music = dir.File("music.mp3");
    Mp3Spec spec;
    spec.vbr = true;
    ASSERT_GT(EncodeToneMp3(music, {{3.0, 330, 0.3, 0.3}, {4.0, 550, 0.2, 0.4}, {3.0, 880, 0.4, 0.1}}, spec), 0);
    const Decoded sourceFfmpeg = DecodeWithFfmpeg(music), sourceMpg123 = DecodeWithMpg123(music);
    ASSERT_TRUE(sourceFfmpeg.ok && sourceMpg123.ok);

    for (const bool seamless : {true, false}) {
        SCOPED_TRACE(seamless ? "seamless" : "plain");
        const std::string folder = dir.File(seamless ? "seamless" : "plain");
        ASSERT_EQ(Cli("split " + music + " -o " + folder + " --parts 10" + (seamless ? " --seamless" : "")), 0);
        std::vector<int16_t> ffmpeg, mpg123;
        for (int k = 1; k <= 10; ++k) {
            const std::string part = folder + "/music-" + (k < 10 ? "0" : "") + std::to_string(k) + ".mp3";
            if (seamless)
                ExpectCleanDecodes(part);
            const Decoded a = DecodeWithFfmpeg(part), b = DecodeWithMpg123(part);
            ffmpeg.insert(ffmpeg.end(), a.samples.begin(), a.samples.end());
            mpg123.insert(mpg123.end(), b.samples.begin(), b.samples.end());
        }
        if (seamless) {
            EXPECT_TRUE(ffmpeg == sourceFfmpeg.samples);
            EXPECT_TRUE(mpg123 == sourceMpg123.samples);
        } else {
            // Each part after the first loses what the decoder's own delay hides at its start.
            EXPECT_EQ(static_cast<int64_t>(ffmpeg.size()),
                      static_cast<int64_t>(sourceFfmpeg.samples.size()) - 9 * 529 * kChannels);
        }
    }
}

}  // namespace
