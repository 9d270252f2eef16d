// Seamless cuts as independent decoders hear them: deleting from a tone, pasting part of one file
// into another and splitting music-like sound into parts give outputs that mpg123 and ffmpeg decode
// without an error, with no garbage at the splices, whose samples equal the source's from the
// second frame behind every splice on, and whose parts played back to back give exactly the
// source's samples. With --no-seamless the frames stay exactly the source's. Speech and
// music-like sound from the common encoders and settings split and cut cleanly with no frame
// added.
#include "support/AudioFixtures.h"
#include "support/ExternalDecoders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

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
        ASSERT_EQ(Cli("split " + music + " -o " + folder + " --parts 10" + (seamless ? "" : " --no-seamless")), 0);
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

// Speech (espeak-ng) and music-like sound (sox), each encoded the ways files come: VBR, CBR at
// 128 and 320 kbps, CBR without any header frame, MPEG-2 mono, and through ffmpeg.
struct Encoding {
    const char* name;
    const char* command;  // %IN and %OUT stand for the WAV and the MP3
    bool gapless;         // the file records the encoder's gap
    bool mpeg2;
    bool carriers = false;  // frames too full for any bitrate: a cut may need a carrier frame
};

const Encoding kEncodings[] = {
    {"V2", "lame --quiet -V2 %IN %OUT", true, false},
    {"b128", "lame --quiet -b128 %IN %OUT", true, false},
    {"b320", "lame --quiet -b320 %IN %OUT", true, false, true},
    {"plain", "lame --quiet -t -b128 %IN %OUT", false, false},
    {"mpeg2mono", "lame --quiet -m m --resample 22.05 -b64 %IN %OUT", true, true},
    {"ffmpeg", "ffmpeg -loglevel error -y -i %IN -c:a libmp3lame -b:a 128k %OUT", true, false},
};

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::vector<int16_t> Pcm(const std::string& command) {
    std::string bytes;
    RunCommand(command + " 2>/dev/null", &bytes);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy_n(reinterpret_cast<const int16_t*>(bytes.data()), samples.size(), samples.data());
    return samples;
}

struct Stream {
    int rate = 44100;
    int channels = 2;
    int FrameSamples() const { return rate > 24000 ? 1152 : 576; }
};

// What the checkers say is wrong with a file: mp3val's warnings and errors (a missing tag aside),
// mp3check's errors (bitrate changes are what a "Xing" stream is for) and a failed check of the
// encoder's extension by mp3guessenc.
std::string CheckerComplaints(const std::string& path) {
    std::string complaints, out;
    RunCommand("mp3val '" + path + "' 2>&1", &out);
    for (size_t at = 0, end; at < out.size(); at = end + 1) {
        end = std::min(out.find('\n', at), out.size());
        const std::string line = out.substr(at, end - at);
        if ((line.rfind("WARNING", 0) == 0 && line.find("No supported tags") == std::string::npos) ||
            line.rfind("ERROR", 0) == 0)
            complaints += line + "\n";
    }
    out.clear();
    if (RunCommand("mp3check -e -s -B '" + path + "' 2>&1", &out) != 0 || !out.empty())
        complaints += "mp3check: " + out;
    out.clear();
    RunCommand("mp3guessenc '" + path + "' 2>&1", &out);
    if (out.find("Tag verification") != std::string::npos && out.find("Tag verification      : passed") == std::string::npos)
        complaints += "mp3guessenc: tag not verified\n";
    return complaints;
}

class CleanCutsTest : public ::testing::TestWithParam<Encoding> {
protected:
    void SetUp() override {
        const std::string speech = dir.File("speech.wav"), music = dir.File("music.wav");
        ASSERT_EQ(RunCommand("espeak-ng -w " + dir.File("voice.wav") +
                             " 'Every part starts cleanly. Seven silver swans swam silently seaward, and the "
                             "quick brown fox jumps over the lazy dog.' && sox " + dir.File("voice.wav") +
                             " -r 44100 -c 2 " + speech + " trim 0 4"), 0);
        ASSERT_EQ(RunCommand("sox -n -r 44100 -c 2 " + music + " synth 4 sine 220 sine 330 tremolo 3 60"), 0);
        for (const std::string name : {"speech", "music"}) {
            const std::string mp3 = dir.File(name + ".mp3");
            ASSERT_EQ(RunCommand(Replace(Replace(GetParam().command, "%IN", dir.File(name + ".wav")), "%OUT", mp3) + " 2>/dev/null"), 0);
            sources.push_back(mp3);
        }
        stream.rate = GetParam().mpeg2 ? 22050 : 44100;
        stream.channels = GetParam().mpeg2 ? 1 : 2;
    }
    int Cli(const std::string& arguments) {
        return RunCommand(BuiltProgram("cli/cadenzo-cli") + " " + arguments + " --quiet > /dev/null 2>" + dir.File("err.txt"));
    }

    TempDir dir;
    std::vector<std::string> sources;
    Stream stream;
};

int Peak(const std::vector<int16_t>& samples, int64_t from, int64_t to) {
    int peak = 0;
    for (int64_t i = std::max<int64_t>(0, from); i < std::min<int64_t>(to, static_cast<int64_t>(samples.size())); ++i)
        peak = std::max(peak, std::abs(int{samples[static_cast<size_t>(i)]}));
    return peak;
}

TEST_P(CleanCutsTest, TenPartsStartCleanlyAndPlayBackToBackAsTheSource) {
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        const std::string folder = dir.File("parts-" + std::filesystem::path(source).stem().string());
        ASSERT_EQ(Cli("split " + source + " -o " + folder + " --parts 10"), 0);
        const std::vector<int16_t> sourceMpg123 = Pcm("mpg123 -q -s '" + source + "'");
        const std::vector<int16_t> sourceFfmpeg = Pcm("ffmpeg -loglevel error -i '" + source + "' -f s16le -");
        std::vector<int16_t> mpg123, ffmpeg;
        for (int k = 1; k <= 10; ++k) {
            const std::string part = folder + "/" + std::filesystem::path(source).stem().string() + "-" +
                                     (k < 10 ? "0" : "") + std::to_string(k) + ".mp3";
            SCOPED_TRACE(part);
            EXPECT_EQ(CheckerComplaints(part), "");
            // A decoder that ignores the encoder's gap plays whatever the part starts with: it is
            // the sound around the cut, with no burst.
            const std::vector<int16_t> partMpg123 = Pcm("mpg123 -q -s '" + part + "'");
            const std::vector<int16_t> raw = Pcm("mpg123 -q -s --no-gapless '" + part + "'");
            const int64_t at = static_cast<int64_t>(mpg123.size());
            const int64_t around = static_cast<int64_t>(stream.rate) * stream.channels / 10;
            const int localPeak = std::max(1, Peak(sourceMpg123, at - around, at + 2 * around));
            EXPECT_LE(Peak(raw, 0, around / 2), localPeak * 1.25);
            mpg123.insert(mpg123.end(), partMpg123.begin(), partMpg123.end());
            const std::vector<int16_t> partFfmpeg = Pcm("ffmpeg -loglevel error -i '" + part + "' -f s16le -");
            ffmpeg.insert(ffmpeg.end(), partFfmpeg.begin(), partFfmpeg.end());
        }
        if (!GetParam().gapless)
            continue;
        EXPECT_TRUE(ffmpeg == sourceFfmpeg);
        ASSERT_EQ(mpg123.size(), sourceMpg123.size());
        // mpg123 rounds a rare MPEG-2 sample one step differently after a different history.
        const int tolerance = GetParam().mpeg2 ? 1 : 0;
        int largest = 0;
        for (size_t i = 0; i < mpg123.size(); ++i)
            largest = std::max(largest, std::abs(mpg123[i] - sourceMpg123[i]));
        EXPECT_LE(largest, tolerance);
    }
}

TEST_P(CleanCutsTest, DeletesRemoveExactlyTheirFramesAndLeaveNoBurst) {
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        const std::vector<int16_t> raw = Pcm("mpg123 -q -s --no-gapless '" + source + "'");
        const int64_t frameSamples = stream.FrameSamples() * stream.channels;
        const double msPerFrame = stream.FrameSamples() * 1000.0 / stream.rate;
        // Deletes of varied lengths from the end backwards, so each position is the source's.
        std::string operations;
        std::vector<std::pair<int64_t, int64_t>> deleted;  // source frames [first, end), descending
        for (int64_t ms = 3700, n = 0; ms > 150; ms -= 70 + 3 * (n % 7), ++n) {
            const int64_t length = 20 + 7 * (n % 5);
            operations += " --delete " + std::to_string(ms) + ":" + std::to_string(length);
            const auto first = static_cast<int64_t>(ms / msPerFrame), end = static_cast<int64_t>((ms + length) / msPerFrame);
            if (end > first)
                deleted.push_back({first, end});
        }
        ASSERT_GE(deleted.size(), 30u);
        const std::string output = dir.File("deleted.mp3");
        ASSERT_EQ(Cli("edit " + source + " -o " + output + operations + " --overwrite"), 0);
        EXPECT_EQ(CheckerComplaints(output), "");
        const std::vector<int16_t> out = Pcm("mpg123 -q -s --no-gapless '" + output + "'");
        int64_t removed = 0;
        for (const auto& [first, end] : deleted)
            removed += end - first;
        const int64_t added = (static_cast<int64_t>(out.size()) - static_cast<int64_t>(raw.size())) / frameSamples + removed;
        if (!GetParam().carriers) {
            EXPECT_EQ(static_cast<int64_t>(out.size()), static_cast<int64_t>(raw.size()) - removed * frameSamples);
        } else {
            // At 320 kbps a frame may hold more data than any frame can without the bytes before
            // it: such a splice gets a silent carrier frame.
            EXPECT_LE(added, static_cast<int64_t>(deleted.size()));
            continue;
        }
        // Around every splice no sample exceeds the source's peak on either side of it by more
        // than the transform's overlap of two unrelated sounds at a true splice can add (the
        // windowed halves of the frames on both sides sum; measured up to 1.6 times).
        int64_t gone = 0;
        for (auto it = deleted.rbegin(); it != deleted.rend(); ++it) {
            const int64_t splice = it->first - gone;  // output frame where the source's frame `end` now is
            const int localPeak = std::max(Peak(raw, (it->first - 3) * frameSamples, it->first * frameSamples),
                                           Peak(raw, it->second * frameSamples, (it->second + 3) * frameSamples));
            EXPECT_LE(Peak(out, splice * frameSamples, (splice + 2) * frameSamples), std::max(1, localPeak) * 1.7 + 2)
                << "splice at output frame " << splice;
            gone += it->second - it->first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Encoders, CleanCutsTest, ::testing::ValuesIn(kEncodings),
                         [](const ::testing::TestParamInfo<Encoding>& info) { return std::string(info.param.name); });

}  // namespace
