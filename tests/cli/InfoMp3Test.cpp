// cadenzo-cli info on MP3 files: the text lines a user reads and the JSON a script parses.
#include "formats/Id3Tags.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testsupport;

namespace {

std::string Cli() { return BuiltProgram("cli/cadenzo-cli"); }

TEST(InfoCommand, DescribesMp3FilesAsJsonWithEscapedTags) {
    TempDir dir;
    // The double quotes in the file name must come back escaped in the JSON path field. The single
    // quotes around the path in the command keep the shell from reading them.
    const std::string path = dir.File("we \"said\".mp3");
    Mp3Spec spec;
    spec.sampleRate = 22050;
    spec.mode = Mp3Mode::Mono;
    spec.bitrateKbps = 32;
    const int frames = EncodeToneMp3(path, {{2.0, 440.0, 0.5}}, spec);
    ASSERT_GT(frames, 0);
    AudioFileInfo tags;
    // The quote, the backslash and the newline are each expected escaped in the JSON title, while
    // the non-ASCII artist is expected unchanged.
    tags.title = "Quote \" back\\slash\nline";
    tags.artist = "Grüße";
    ASSERT_TRUE(WriteId3Tags(path, tags));

    std::string out;
    ASSERT_EQ(RunCommand(Cli() + " info --json --quiet '" + path + "'", &out), 0);
    // MPEG-2 frames hold 576 samples, and the expected duration is rounded up to whole
    // milliseconds. For instance, 77 frames give 44352 samples, or 2011.4 ms, which is expected as
    // 2012.
    const int duration = static_cast<int>(std::ceil(frames * 576 * 1000.0 / 22050));
    for (const std::string& field :
         {"\"path\": \"" + dir.File("we \\\"said\\\".mp3") + "\"", std::string("\"format\": \"MP3\""),
          std::string("\"mpegVersion\": \"2\""), std::string("\"layer\": 3"),
          std::string("\"sampleRate\": 22050"), std::string("\"channels\": 1"),
          std::string("\"channelMode\": \"Mono\""), std::string("\"bitrateKbps\": 32"),
          std::string("\"vbrHeader\": false"), "\"frames\": " + std::to_string(frames),
          "\"durationMs\": " + std::to_string(duration),
          std::string("\"title\": \"Quote \\\" back\\\\slash\\nline\""),
          std::string("\"artist\": \"Grüße\""), std::string("\"url\": \"\"")})
        EXPECT_NE(out.find(field), std::string::npos) << field << "\n" << out;
    // The JSON is an array even for a single file.
    EXPECT_EQ(out.front(), '[');

    ASSERT_EQ(RunCommand(Cli() + " info --quiet '" + path + "'", &out), 0);
    // The text form gives the duration in whole seconds.
    for (const char* line : {"  Format: MPEG 2 layer 3\n", "  Bitrate: 32 kbps\n", "  Sample rate: 22050 Hz\n",
                             "  Channels count: Mono\n", "  Duration: 2s\n", "  Artist: Grüße\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

TEST(InfoCommand, UsageAndUnknownFiles) {
    TempDir dir;
    WriteAll(dir.File("notes.txt"), std::vector<uint8_t>(100, 'x'));
    std::string out;
    EXPECT_EQ(RunCommand(Cli() + " info --help", &out), 0);
    EXPECT_NE(out.find("--json"), std::string::npos);
    // Usage errors (no file, an unknown option) exit with 2 and a file that cannot be read exits
    // with 1. In JSON mode the unreadable file still yields an empty array.
    EXPECT_EQ(RunCommand(Cli() + " info 2>/dev/null"), 2);
    EXPECT_EQ(RunCommand(Cli() + " info --bogus x.mp3 2>/dev/null"), 2);
    EXPECT_EQ(RunCommand(Cli() + " info --json --quiet " + dir.File("notes.txt") + " 2>/dev/null", &out), 1);
    EXPECT_NE(out.find("[\n]"), std::string::npos) << out;
}

}  // namespace
