// cadenzo-cli info on WAV files, the way a script reads it.
#include "support/TestSupport.h"
#include "support/WavBuilder.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

std::string Cli() { return BuiltProgram("cli/cadenzo-cli"); }

}  // namespace

TEST(InfoCommand, DescribesWavFilesAndReportsTheOnesThatDoNotOpen) {
    TempDir dir;
    // The expected dataOffset 62 is 12 bytes of RIFF header, 24 of fmt chunk, 18 of this LIST
    // chunk and 8 of data chunk header. Adding the 176400 data bytes gives sizeBytes 176462, and
    // 176400 / (44100 x 4) gives 1000 ms.
    auto list = MakeChunk("LIST", std::vector<uint8_t>(10, 'x'));
    WriteAll(dir.File("pcm.wav"), MakeWavBytes({.channels = 2, .sampleRate = 44100, .bitsPerSample = 16,
                                                .chunksBeforeData = {list}},
                                               std::vector<uint8_t>(44100 * 4, 0)));
    // This file is expected as mono. Its 48000 data bytes at 8000 x 4 bytes a second give 1500 ms,
    // and a 40-byte fmt chunk moves dataOffset to 68.
    WriteAll(dir.File("float.wav"), MakeWavBytes({.formatTag = 0xFFFE, .sampleRate = 8000, .bitsPerSample = 32,
                                                  .fmtExtra = 24, .extensibleFloat = true},
                                                 std::vector<uint8_t>(8000 * 4 * 3 / 2, 0)));
    // 40 bits per sample makes this the file that does not open.
    WriteAll(dir.File("bad.wav"), MakeWavBytes({.bitsPerSample = 40}, std::vector<uint8_t>(100, 0)));

    std::string out;
    // The bad file sits between the good ones. The status is 1, yet both good files are still
    // described.
    int status = RunCommand(Cli() + " info --json --quiet " + dir.File("pcm.wav") + " " + dir.File("bad.wav") +
                                " " + dir.File("float.wav") + " 2>" + dir.File("err.txt"),
                            &out);
    EXPECT_EQ(status, 1);
    auto err = ReadAll(dir.File("err.txt"));
    EXPECT_NE(std::string(err.begin(), err.end()).find("Unable to open file \"" + dir.File("bad.wav") + "\""),
              std::string::npos);

    // Splitting the output at the float file's path keeps each set of checks within its own file's
    // fields.
    const size_t second = out.find(dir.File("float.wav"));
    ASSERT_NE(second, std::string::npos);
    const std::string pcm = out.substr(0, second), flt = out.substr(second);
    for (const char* field : {"\"format\": \"WAV\"", "\"sampleRate\": 44100", "\"channels\": 2",
                              "\"bitsPerSample\": 16", "\"formatTag\": 1", "\"durationMs\": 1000",
                              "\"dataOffset\": 62", "\"sizeBytes\": 176462"})
        EXPECT_NE(pcm.find(field), std::string::npos) << field << "\n" << pcm;
    for (const char* field : {"\"sampleRate\": 8000", "\"channels\": 1", "\"bitsPerSample\": 32",
                              "\"formatTag\": 65534", "\"durationMs\": 1500", "\"dataOffset\": 68"})
        EXPECT_NE(flt.find(field), std::string::npos) << field << "\n" << flt;
    // The failed file appears only in the error text, never in the JSON.
    EXPECT_EQ(out.find("bad.wav"), std::string::npos);
}
