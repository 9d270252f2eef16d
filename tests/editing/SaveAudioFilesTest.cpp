// Saving real MP3 and WAV documents: frames copied exactly, the "Xing" frame describing what was
// written (checked against an independent reader), WAV widened to the largest format.
#include "editing/AudioDocument.h"
#include "editing/ClipboardFile.h"
#include "editing/DocumentEditing.h"
#include "editing/DocumentSet.h"
#include "editing/SourceRegistry.h"
#include "formats/ConsoleSinks.h"
#include "formats/Mp3Controller.h"
#include "formats/OutputWriter.h"
#include "formats/SilenceGenerator.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstring>

using namespace testsupport;

namespace {

using Frame = std::vector<uint8_t>;

// The audio frames of an MP3 file, each as its bytes (the frame table comes from the scanner).
std::vector<Frame> FramesOf(const std::string& path) {
    ConsolePromptSink prompt(nullptr);
    Mp3Controller mp3(prompt);
    std::vector<Frame> frames;
    if (!mp3.Open(path, false, nullptr))
        return frames;
    const std::vector<uint8_t> bytes = ReadAll(path);
    const int64_t count = static_cast<int64_t>(mp3.FrameCount());
    for (int64_t i = 0; i < count; ++i) {
        const int64_t from = mp3.FrameOffset(i);
        const int64_t to = i + 1 < count ? mp3.FrameOffset(i + 1) : mp3.Scanner().LastFrameEnd();
        frames.emplace_back(bytes.begin() + from, bytes.begin() + std::min<int64_t>(to, bytes.size()));
    }
    return frames;
}

std::vector<Frame> Slice(const std::vector<Frame>& frames, size_t from, size_t to) {
    return {frames.begin() + from, frames.begin() + to};
}

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

class AudioSaveTest : public ::testing::Test {
protected:
    AudioSaveTest()
        : prompt(nullptr), registry(prompt), documents(registry), writer(registry, prompt),
          editing(registry, writer, clipboard) {}

    TempDir dir;
    ConsolePromptSink prompt;
    SourceRegistry registry;
    DocumentSet documents;
    ClipboardFile clipboard;
    OutputWriter writer;
    DocumentEditing editing;
};

// Milliseconds that fall inside frame n (frame index = ms / ms per frame, truncated).
int64_t AtFrame(int64_t n) { return static_cast<int64_t>(std::ceil(n * 1152 * 1000.0 / 44100)); }

TEST_F(AudioSaveTest, CutPasteSaveAndReopenGivesTheSourceFramesInTheExpectedOrder) {
    const std::string path = dir.File("tone.mp3");
    Mp3Spec spec;
    spec.mode = Mp3Mode::Stereo;
    ASSERT_GT(EncodeToneMp3(path, {{3.0, 440, 0.5, 0.2}}, spec), 100);
    const std::vector<Frame> source = FramesOf(path);
    const size_t n = source.size();

    writer.SetSeamlessCuts(false);  // plain cuts: every frame exactly as in the source
    AudioDocument* d = OpenDocument(documents, registry, path, nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(editing.Cut(*d, AtFrame(10), AtFrame(20) - AtFrame(10)));
    // After the cut, document time AtFrame(10) is source frame 20; paste 15 frames later.
    const int64_t at = AtFrame(10) + (AtFrame(35) - AtFrame(20));
    ASSERT_EQ(editing.PasteFromClipboard(*d, at).message, "");

    const std::string saved = dir.File("saved.mp3");
    d->SetPath(saved);
    ASSERT_TRUE(writer.Save(*d, SaveOptions::ForDocument(), nullptr));
    std::vector<Frame> expected = Slice(source, 0, 10);
    for (auto range : {std::pair<size_t, size_t>{20, 35}, {10, 20}, {35, n}}) {
        const auto part = Slice(source, range.first, range.second);
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(FramesOf(saved), expected);
    EXPECT_FALSE(d->History().CanUndo());
    EXPECT_EQ(d->FragmentCount(), 1u);
    EXPECT_EQ(d->Fragments()[0].source->GetInfo().path, saved);
    EXPECT_TRUE(prompt.Errors().empty());
}

TEST_F(AudioSaveTest, AVbrSourceGivesAnXingFrameCountingWhatWasWritten) {
    const std::string vbr = dir.File("vbr.mp3"), cbr = dir.File("cbr.mp3");
    Mp3Spec vbrSpec;
    vbrSpec.vbr = true;
    ASSERT_GT(EncodeToneMp3(vbr, {{4.0, 330, 0.6, 0.3}}, vbrSpec), 100);
    ASSERT_GT(EncodeToneMp3(cbr, {{2.0, 880, 0.4, 0.0}}, Mp3Spec{}), 50);

    AudioDocument* d = OpenDocument(documents, registry, vbr, nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Info().vbrHeader, 1u);
    IFormatController* second = registry.OpenSource(cbr, nullptr);
    ASSERT_NE(second, nullptr);
    // vbr [0, 1 s) + cbr + vbr [1 s, end): three fragments of two files.
    d->InsertFragment(1000, second, 0, second->GetInfo().duration, true);
    ASSERT_EQ(d->FragmentCount(), 3u);

    const std::string saved = dir.File("joined.mp3");
    d->SetPath(saved);
    d->Tags().title = "Joined";
    ASSERT_TRUE(writer.Save(*d, SaveOptions::ForDocument(), nullptr));

    const std::vector<uint8_t> bytes = ReadAll(saved);
    const std::vector<Frame> frames = FramesOf(saved);  // the scanner skips the Xing frame
    ASSERT_GT(frames.size(), 200u);
    // Tags put an ID3v2 tag in front and an ID3v1 tag behind the audio.
    ASSERT_EQ(std::memcmp(bytes.data(), "ID3", 3), 0);
    const size_t id3Size = 10 + (bytes[6] << 21 | bytes[7] << 14 | bytes[8] << 7 | bytes[9]);
    const uint8_t* xing = bytes.data() + id3Size;
    ASSERT_EQ(std::memcmp(xing, "\xFF\xFB\x90\x64", 4), 0);
    ASSERT_EQ(std::memcmp(xing + 36, "Xing", 4), 0);
    EXPECT_EQ(BigEndian32(xing + 40) & 7u, 7u);
    EXPECT_EQ(BigEndian32(xing + 44), frames.size());
    size_t audioBytes = 0;
    for (const Frame& f : frames)
        audioBytes += f.size();
    EXPECT_EQ(BigEndian32(xing + 48), audioBytes + 417);
    EXPECT_EQ(bytes.size(), id3Size + 417 + audioBytes + 128);
    // Table of contents: entry i points at frame floor(i% of the frames).
    const uint8_t* toc = xing + 52;
    EXPECT_EQ(toc[0], 0);
    for (int i = 1; i < 100; ++i) {
        const size_t target = static_cast<size_t>(std::floor(i * 0.01 * frames.size()));
        size_t before = 0;
        for (size_t k = 0; k < target; ++k)
            before += frames[k].size();
        EXPECT_EQ(toc[i], std::min<size_t>(255, before * 256 / audioBytes)) << "entry " << i;
    }

    // An independent reader agrees on the duration and seeks to the right place.
    std::string out;
    ASSERT_EQ(RunCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + saved + "'", &out), 0);
    const double expectedSeconds = frames.size() * 1152.0 / 44100;
    EXPECT_NEAR(std::stod(out), expectedSeconds, 0.03);
    out.clear();
    ASSERT_EQ(RunCommand("mpg123 -q -k " + std::to_string(frames.size() / 2) +
                             " -s '" + saved + "' 2>/dev/null | wc -c", &out), 0);
    // Decoding from the middle frame yields the second half of the samples (16-bit stereo).
    const double samples = std::stod(out) / 4;
    EXPECT_NEAR(samples, (frames.size() - frames.size() / 2) * 1152.0, 1152.0 * 2);
}

std::vector<uint8_t> LittleEndian16(int16_t v) { return {uint8_t(v & 0xFF), uint8_t(uint16_t(v) >> 8)}; }

TEST_F(AudioSaveTest, AWavDocumentIsSavedInTheWidestFormatOfItsSources) {
    const std::string narrow = dir.File("narrow.wav"), wide = dir.File("wide.wav");
    std::vector<uint8_t> eightBit(22050);
    for (size_t i = 0; i < eightBit.size(); ++i)
        eightBit[i] = static_cast<uint8_t>(i * 7);
    WriteWav(narrow, 22050, 1, 8, eightBit);
    std::vector<int16_t> sixteen(2 * 4410);
    for (size_t i = 0; i < sixteen.size(); ++i)
        sixteen[i] = static_cast<int16_t>(i * 263 - 30000);
    WriteWav16(wide, 44100, 2, sixteen);

    AudioDocument* d = OpenDocument(documents, registry, narrow, nullptr);
    ASSERT_NE(d, nullptr);
    IFormatController* second = registry.OpenSource(wide, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(editing.InsertChecked(d, d->Duration(), Fragment{second, 0, 0, 100}), "");

    const std::string saved = dir.File("saved.wav");
    d->SetPath(saved);
    ASSERT_TRUE(writer.Save(*d, SaveOptions::ForDocument(), nullptr));
    const std::vector<uint8_t> bytes = ReadAll(saved);
    ASSERT_GE(bytes.size(), 44u);

    // Header: PCM, 2 channels, 44100 Hz, 16 bits, sizes matching the file.
    std::vector<uint8_t> header(44);
    auto put = [&header](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            header[at + i] = uint8_t(v >> (8 * i));
    };
    std::memcpy(header.data(), "RIFF", 4);
    put(4, uint32_t(bytes.size() - 8), 4);
    std::memcpy(header.data() + 8, "WAVEfmt ", 8);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 2, 2);
    put(24, 44100, 4);
    put(28, 44100 * 4, 4);
    put(32, 4, 2);
    put(34, 16, 2);
    std::memcpy(header.data() + 36, "data", 4);
    put(40, uint32_t(bytes.size() - 44), 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 44), header);

    // Each 8-bit mono sample becomes two output frames (the rate doubles), in both channels, as a
    // signed 16-bit value whose high byte is the sample minus 128; the 16-bit part is unchanged.
    std::vector<uint8_t> expected;
    for (size_t k = 0; k < 44100; ++k) {
        const auto s = LittleEndian16(static_cast<int16_t>((eightBit[k / 2] - 128) * 256));
        for (int channel = 0; channel < 2; ++channel)
            expected.insert(expected.end(), s.begin(), s.end());
    }
    for (int16_t v : sixteen) {
        const auto s = LittleEndian16(v);
        expected.insert(expected.end(), s.begin(), s.end());
    }
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 44, bytes.end()), expected);
}

TEST_F(AudioSaveTest, WavSilenceIsWidenedToTheDocumentsFormat) {
    const std::string path = dir.File("wide.wav");
    std::vector<int16_t> pcm(2 * 4410, 1000);
    WriteWav16(path, 44100, 2, pcm);
    AudioDocument* d = OpenDocument(documents, registry, path, nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(editing.InsertSilence(*d, SilenceGenerator(), 0, 2), "");
    EXPECT_EQ(d->Duration(), 2100);
    const std::string silencePath = d->Fragments()[0].source->GetInfo().path;

    const std::string saved = dir.File("saved.wav");
    d->SetPath(saved);
    ASSERT_TRUE(writer.Save(*d, SaveOptions::ForDocument(), nullptr));
    const std::vector<uint8_t> bytes = ReadAll(saved);
    ASSERT_EQ(bytes.size(), 44u + (2 * 44100 + 4410) * 4);
    EXPECT_EQ(bytes[22], 2);   // channels
    EXPECT_EQ(bytes[34], 16);  // bits
    // Unsigned 8-bit silence (128) becomes signed 16-bit zero.
    EXPECT_TRUE(std::all_of(bytes.begin() + 44, bytes.begin() + 44 + 2 * 44100 * 4, [](uint8_t b) { return b == 0; }));
    // The generated file went with its source when the saved file was reopened.
    EXPECT_FALSE(std::filesystem::exists(silencePath));
}

}  // namespace
