// How the file list and the format box write sizes, durations and formats.
#include "app/FileTexts.h"
#include "formats/AudioFileInfo.h"

#include <gtest/gtest.h>

namespace {

// 5242880 bytes are 5 × 1048576, so one MB here is 1048576 bytes with one decimal; 3725000 ms are
// 3600 + 120 + 5 s, and 59999 ms show as 59 s because the spare milliseconds are cut off, not
// rounded.
TEST(FileTexts, SizesAndDurations) {
    EXPECT_EQ(FormatSizeMb(5242880), "5.0 MB");
    EXPECT_EQ(FormatClockDuration(3725000), "01:02:05");
    EXPECT_EQ(FormatSpokenDuration(3725000), "1h 2m 5s");
    EXPECT_EQ(FormatClockDuration(59999), "00:00:59");
    EXPECT_EQ(FormatSpokenDuration(59999), "59s");
    // The spoken form drops leading zero units ("59s", "2m 5s") but keeps zero minutes and seconds
    // once hours appear.
    EXPECT_EQ(FormatSpokenDuration(3600000), "1h 0m 0s");
    EXPECT_EQ(FormatSpokenDuration(125000), "2m 5s");
}

TEST(FileTexts, FormatBoxTexts) {
    AudioFileInfo mp3;
    mp3.formatKind = FormatKind::Mp3;
    mp3.versionText = "1";
    mp3.layer = 3;
    mp3.size = 1048576;
    mp3.duration = 61000;
    mp3.bitrate = 192;
    mp3.vbrHeader = 1;
    mp3.sampleRate = 44100;
    mp3.channelModeText = "Join Stereo";
    // 1048576 bytes give "1.0 MB", 61000 ms give "1m 1s", and a nonzero vbrHeader adds "(VBR)" to
    // the bitrate.
    const std::array<wxString, 6> expectedMp3{"MPEG 1 layer 3", "1.0 MB", "1m 1s", "192 kbps (VBR)", "44100 Hz",
                                              "Join Stereo"};
    EXPECT_EQ(FormatInfoTexts(mp3), expectedMp3);

    AudioFileInfo wav;
    wav.formatKind = FormatKind::Wav;
    wav.bytesPerSecond = 176400;
    wav.sampleRate = 44100;
    wav.channels = 1;
    EXPECT_EQ(FormatInfoTexts(wav)[0], "WAVE");
    // For WAVE the bitrate comes from bytesPerSecond: 176400 × 8 / 1000 = 1411.2, shown as 1411
    // kbps.
    EXPECT_EQ(FormatInfoTexts(wav)[3], "1411 kbps");
    EXPECT_EQ(FormatInfoTexts(wav)[5], "Mono");
    wav.channels = 6;
    EXPECT_EQ(FormatInfoTexts(wav)[5], "6");

    // With no format set, all six texts stay empty.
    EXPECT_EQ(FormatInfoTexts(AudioFileInfo{}), (std::array<wxString, 6>{}));
}

}  // namespace

TEST(FileTexts, WindowTitleNamesTheDocumentAndMarksChanges) {
    EXPECT_EQ(FormatWindowTitle("song.mp3", false), "song.mp3 - Cadenzo");
    EXPECT_EQ(FormatWindowTitle("song.mp3", true), "song.mp3 * - Cadenzo");
    EXPECT_EQ(FormatWindowTitle("", false), "Cadenzo");
    EXPECT_EQ(FormatWindowTitle("B\xc3\xa4r.wav", false), wxString::FromUTF8("B\xc3\xa4r.wav - Cadenzo"));
}
