/*
 * Checks SilenceGenerator's templates and output. Each MP3 template in the installed Silence
 * folder is checked by its header bits and decoded with mpg123 to about one second of zero
 * samples. MP3 silence must be the template repeated once per second, and WAV silence an 8 kHz
 * 8-bit mono file built on the 44-byte hdr.wav. Bad lengths or kinds, missing templates and an
 * unusable temp folder must return an empty path and leave no file. ScopedTmpdir points the
 * generator's output at a test folder.
 */
#include "formats/SilenceGenerator.h"
#include "formats/WavParser.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace testsupport;

namespace {

// Result of one mpg123 decode: sample rate, channels, sample frames per channel, whether every
// output byte was zero, and whether decoding reached the end.
struct Decoded {
    long rate = 0;
    int channels = 0;
    size_t frames = 0;
    bool silent = true;
    bool ok = false;
};

// Decodes the whole file with mpg123's default output format. Each frame is counted as 2 bytes per
// channel, matching 16-bit samples.
Decoded Decode(const std::string& path) {
    Decoded d;
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    if (!h)
        return d;
    int encoding = 0;
    if (mpg123_open(h, path.c_str()) == MPG123_OK && mpg123_getformat(h, &d.rate, &d.channels, &encoding) == MPG123_OK) {
        unsigned char buffer[16384];
        size_t done = 0;
        int rc;
        // A read can return a last chunk together with a non-OK code. The loop still counts those
        // bytes, then stops.
        while ((rc = mpg123_read(h, buffer, sizeof buffer, &done)) == MPG123_OK || done > 0) {
            d.frames += done / (2 * size_t(d.channels));
            d.silent = d.silent && std::all_of(buffer, buffer + done, [](unsigned char b) { return b == 0; });
            if (rc != MPG123_OK)
                break;
        }
        // ok is set only when the loop ended on MPG123_DONE, so a decoding error leaves it false.
        d.ok = rc == MPG123_DONE;
        mpg123_close(h);
    }
    mpg123_delete(h);
    return d;
}

// Counts the folder's entries, to show that failed calls leave no file behind.
size_t FileCount(const std::filesystem::path& dir) {
    return size_t(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
}

}  // namespace

TEST(SilenceGenerator, TemplatesAreOneSecondOfSilenceInTheirFormat) {
    const std::string folder = FindSilenceFolder();
    // Templates are found in a Silence folder under the build's binary folder.
    ASSERT_EQ(std::filesystem::path(folder), std::filesystem::path(CADENZO_BIN_DIR) / "Silence");
    struct Case {
        int rate;
        int versionBits;  // the header's version field: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    };
    // Nine rates, three per MPEG version, each checked in stereo and mono.
    const Case cases[] = {{48000, 3}, {44100, 3}, {32000, 3}, {24000, 2}, {22050, 2},
                          {16000, 2}, {12000, 0}, {11025, 0}, {8000, 0}};
    for (const auto& c : cases) {
        for (bool mono : {false, true}) {
            const std::string name = SilenceGenerator::TemplateName(c.rate, mono);
            SCOPED_TRACE(name);
            auto bytes = ReadAll(folder + "/" + name);
            ASSERT_GE(bytes.size(), 4u);
            // The frame sync starts with 0xFF. Bits 4-3 of the second byte hold the version and
            // bits 2-1 the layer. The top two bits of the fourth byte are the channel mode, where
            // 3 is mono.
            EXPECT_EQ(bytes[0], 0xFF);
            EXPECT_EQ((bytes[1] >> 3) & 3, c.versionBits);
            EXPECT_EQ((bytes[1] >> 1) & 3, 1);  // Layer III
            EXPECT_EQ((bytes[3] >> 6) == 3, mono);
            // The template must be bare frames: no Xing or Info header and no TAG marker.
            const std::string text(bytes.begin(), bytes.end());
            EXPECT_EQ(text.find("Xing"), std::string::npos);
            EXPECT_EQ(text.find("Info"), std::string::npos);
            EXPECT_EQ(text.find("TAG"), std::string::npos);

            Decoded d = Decode(folder + "/" + name);
            ASSERT_TRUE(d.ok);
            EXPECT_EQ(d.rate, c.rate);
            EXPECT_EQ(d.channels, mono ? 1 : 2);
            EXPECT_TRUE(d.silent);
            // The decoded length must be within 2% of one second at the template's rate.
            EXPECT_NEAR(double(d.frames) / c.rate, 1.0, 0.02);
        }
    }
    // A rate with no template falls back to the 44100 Hz stereo file, whatever the channel flag.
    EXPECT_STREQ(SilenceGenerator::TemplateName(96000, false), "mpg1_44s.mp3");
    EXPECT_STREQ(SilenceGenerator::TemplateName(96000, true), "mpg1_44s.mp3");
    EXPECT_EQ(ReadAll(folder + "/hdr.wav").size(), 44u);
}

// Three seconds of MP3 silence is the 44100 Hz stereo template three times over. It goes in the
// temp folder under a name starting with CZI and decodes to zeros within 0.05 s of three seconds.
TEST(SilenceGenerator, Mp3SilenceRepeatsTheTemplate) {
    TempDir tmp;
    ScopedTmpdir scoped(tmp.Path().string());
    SilenceGenerator generator;
    std::string path = generator.CreateSilenceFile(FormatKind::Mp3, 44100, false, 3);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).parent_path(), tmp.Path());
    EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("CZI", 0), 0u);
    auto second = ReadAll(generator.Folder() + "/mpg1_44s.mp3");
    std::vector<uint8_t> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(ReadAll(path), expected);
    Decoded d = Decode(path);
    EXPECT_TRUE(d.ok && d.silent);
    EXPECT_NEAR(double(d.frames) / 44100, 3.0, 0.05);
}

TEST(SilenceGenerator, WavSilenceIsEightKilohertzEightBitMono) {
    TempDir tmp;
    ScopedTmpdir scoped(tmp.Path().string());
    std::string path = SilenceGenerator().CreateSilenceFile(FormatKind::Wav, 44100, false, 2);
    ASSERT_FALSE(path.empty());
    auto bytes = ReadAll(path);
    // Two seconds at 8000 one-byte samples gives 16000 data bytes after the 44-byte header, all
    // 128, the 8-bit midpoint.
    ASSERT_EQ(bytes.size(), 16044u);
    EXPECT_TRUE(std::all_of(bytes.begin() + 44, bytes.end(), [](uint8_t b) { return b == 128; }));
    WavParser wav;
    ASSERT_TRUE(wav.Open(path, false, nullptr));
    const AudioFileInfo& info = wav.GetInfo();
    EXPECT_EQ(info.sampleRate, 8000);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.bitsPerSample, 8);
    EXPECT_EQ(info.dataSize, 16000u);
    EXPECT_EQ(info.duration, 2000u);
    EXPECT_EQ(wav.LevelRange(), std::make_pair(128, 128));
    // The little-endian RIFF size field holds the file size less 8, which is 16036.
    EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16, 16036);
}

TEST(SilenceGenerator, FailuresLeaveNoFileBehind) {
    TempDir tmp, templates;
    ScopedTmpdir scoped(tmp.Path().string());
    SilenceGenerator installed;
    // Zero or negative seconds and an unknown kind fail. 600000 s at 8000 bytes a second is 4.8e9
    // bytes, beyond a 32-bit size.
    EXPECT_EQ(installed.CreateSilenceFile(FormatKind::Mp3, 44100, false, 0), "");
    EXPECT_EQ(installed.CreateSilenceFile(FormatKind::Wav, 8000, true, -1), "");
    EXPECT_EQ(installed.CreateSilenceFile(FormatKind::None, 44100, false, 1), "");
    EXPECT_EQ(installed.CreateSilenceFile(FormatKind::Wav, 8000, true, 600000), "");  // beyond 32-bit sizes

    // No folder, an empty folder, a header template cut short.
    EXPECT_EQ(SilenceGenerator("").CreateSilenceFile(FormatKind::Wav, 8000, true, 1), "");
    // A folder with no templates fails both kinds. A 20-byte hdr.wav, shorter than the 44-byte
    // header, still fails.
    SilenceGenerator empty(templates.Path().string());
    EXPECT_EQ(empty.CreateSilenceFile(FormatKind::Mp3, 44100, false, 1), "");
    EXPECT_EQ(empty.CreateSilenceFile(FormatKind::Wav, 8000, true, 1), "");
    WriteAll(templates.File("hdr.wav"), std::vector<uint8_t>(20, 0));
    EXPECT_EQ(empty.CreateSilenceFile(FormatKind::Wav, 8000, true, 1), "");
    // None of these failures left a file in the temp folder.
    EXPECT_EQ(FileCount(tmp.Path()), 0u);

    // Pointing the temp folder at a path that does not exist makes creation fail, even with
    // templates installed.
    ScopedTmpdir missing(tmp.File("gone"));
    EXPECT_EQ(installed.CreateSilenceFile(FormatKind::Mp3, 44100, false, 1), "");
}
