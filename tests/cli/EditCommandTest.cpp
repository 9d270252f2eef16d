// cadenzo-cli edit as a script uses it: operations applied in order, tags kept and set, the paste
// check, existing outputs and usage errors.
#include "formats/ConsoleSinks.h"
#include "formats/Id3Tags.h"
#include "formats/Mp3Controller.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;

namespace {

// Each test gets a fresh folder holding in.mp3, a 3-second 440 Hz tone.
class EditCommandTest : public ::testing::Test {
protected:
    EditCommandTest() {
        EXPECT_GT(EncodeToneMp3(input, {{3.0, 440, 0.5, 0.1}}, Mp3Spec{}), 100);
    }

    // The arguments are pasted into a shell command as they stand, so paths and quoted tags must
    // survive the shell; err.txt is overwritten on every run, and the exit status is returned.
    int Edit(const std::string& arguments, std::string* out = nullptr) {
        return RunCommand(BuiltProgram("cli/cadenzo-cli") + " edit " + arguments + " 2>" + dir.File("err.txt"), out);
    }
    std::string Errors() const {
        const auto bytes = ReadAll(dir.File("err.txt"));
        return {bytes.begin(), bytes.end()};
    }
    // Counts the frames an Mp3Controller finds, or 0 when the file does not open.
    static size_t Frames(const std::string& path) {
        ConsolePromptSink prompt(nullptr);
        Mp3Controller mp3(prompt);
        return mp3.Open(path, false, nullptr) ? mp3.FrameCount() : 0;
    }

    // Members are initialised in declaration order, so dir must come first: input and output take
    // their paths from it.
    TempDir dir;
    std::string input = dir.File("in.mp3");
    std::string output = dir.File("out.mp3");
};

TEST_F(EditCommandTest, AppliesTheOperationsInOrderAndSaves) {
    const size_t frames = Frames(input);
    // The silence file is taken from the build tree.
    const size_t silence = Frames(BuiltProgram("Silence/mpg1_44s.mp3"));
    ASSERT_GT(silence, 30u);
    std::string out;
    ASSERT_EQ(Edit(input + " -o " + output + " --tag title=Hello --delete 0:1000 --insert-silence 500:2 --paste " +
                       input + "@0 --trim 0:100000 --quiet",
                   &out),
              0)
        << Errors();
    // Standard output holds only the saved path and a newline.
    EXPECT_EQ(out, output + "\n");
    // 1000 ms are frames 0..37; the trim keeps everything.
    EXPECT_EQ(Frames(output), frames - 38 + 2 * silence + frames);
    AudioFileInfo tags;
    ReadId3Tags(output, tags);
    EXPECT_EQ(tags.title, "Hello");
    // Nothing else is left beside the input and the output.
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"err.txt", "in.mp3", "out.mp3"}));
}

TEST_F(EditCommandTest, AFailedJobLeavesNoOutput) {
    // 4410 × 2 zero samples are 0.1 s of stereo at 44100 Hz.
    std::vector<int16_t> pcm(4410 * 2);
    WriteWav16(dir.File("x.wav"), 44100, 2, pcm);
    EXPECT_EQ(Edit(input + " -o " + output + " --paste " + dir.File("x.wav") + "@0"), 1);
    EXPECT_NE(Errors().find("Unable to paste WAV data to MP3 file."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(output));
    ASSERT_GT(EncodeToneMp3(dir.File("48k.mp3"), {{0.5, 440, 0.4}}, {.sampleRate = 48000}), 0);
    // A 48 kHz MP3 cannot be pasted into a 44.1 kHz one, and the message names both rates.
    EXPECT_EQ(Edit(input + " -o " + output + " --paste " + dir.File("48k.mp3") + "@0"), 1);
    EXPECT_NE(Errors().find("Unable to paste MPEG 1 Layer 3 48000 Hz data to MPEG 1 Layer 3 44100 Hz file."),
              std::string::npos) << Errors();
    EXPECT_FALSE(std::filesystem::exists(output));

    // A missing input also ends with 1.
    EXPECT_EQ(Edit(dir.File("missing.mp3") + " -o " + output + " --delete 0:10"), 1);
    EXPECT_NE(Errors().find("Unable to open file"), std::string::npos);

    // An existing output is only replaced with --overwrite.
    WriteAll(output, {1, 2, 3});
    EXPECT_EQ(Edit(input + " -o " + output + " --delete 0:10"), 1);
    EXPECT_EQ(ReadAll(output), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Edit(input + " -o " + output + " --delete 0:10 --overwrite"), 0);
    EXPECT_GT(Frames(output), 100u);
}

TEST_F(EditCommandTest, LevelChangesOverTheWholeDocumentKeepEveryTag) {
    const std::string tagged = dir.File("tagged.mp3");
    // The single-quoted --tag=… form reaches the program as one argument, spaces and non-ASCII
    // characters included.
    ASSERT_EQ(Edit(input + " -o " + tagged + " '--tag=title=Ünïcødé ☂' --tag artist=Someone --tag album=Album"
                   " --tag year=2024 --tag track=7 --tag comment=Note --quiet"),
              0)
        << Errors();
    AudioFileInfo expected;
    ReadId3Tags(tagged, expected);
    ASSERT_EQ(expected.title, "Ünïcødé ☂");
    // 0:3000 covers the whole 3-second input.
    const std::string all = "0:" + std::to_string(3000);
    for (const std::string& operations :
         std::vector<std::string>{"--normalize", "--gain 3", "--gain -2@" + all, "--fade-in " + all, "--fade-out " + all,
          "--tag composer=Later --normalize --fade-in " + all}) {
        SCOPED_TRACE(operations);
        ASSERT_EQ(Edit(tagged + " -o " + output + " " + operations + " --overwrite --quiet"), 0) << Errors();
        AudioFileInfo tags;
        ReadId3Tags(output, tags);
        EXPECT_EQ(tags.title, expected.title);
        EXPECT_EQ(tags.artist, "Someone");
        EXPECT_EQ(tags.album, "Album");
        EXPECT_EQ(tags.year, "2024");
        EXPECT_EQ(tags.track, expected.track);
        EXPECT_EQ(tags.comment, "Note");
        // rfind with position 0 tests whether the text starts with "--tag", so only the last run
        // sets a composer.
        EXPECT_EQ(tags.composer, operations.rfind("--tag", 0) == 0 ? "Later" : "");
    }
}

// Gains over the whole file are patched in while the output is written: the result is the one a
// working copy raised and saved again gives, byte for byte. The CBR file is long enough (about 4300
// frames) for the write to take the frames' offsets from the table in several stretches.
TEST_F(EditCommandTest, WholeFileGainInOnePassEqualsTheGainOfAWorkingCopy) {
    for (const bool vbr : {false, true}) {
        SCOPED_TRACE(vbr ? "VBR" : "CBR");
        const std::string source = dir.File("source.mp3");
        // 112 s at 44100 Hz and 1152 samples a frame are about 4287 frames.
        ASSERT_GT(EncodeToneMp3(source, {{vbr ? 2.0 : 112.0, 440, 0.3}}, Mp3Spec{.vbr = vbr}), 0);
        const std::string operations = " --tag title=Raised --gain 3 --gain -2@0:2000000";
        // results[0] is the one-pass gain, results[1] the working-copy way, and results[2] the
        // same tag with no gain.
        std::vector<uint8_t> results[3];
        // The working-copy way is taken when another operation (here one that changes nothing)
        // comes with the gains.
        const std::string ways[] = {operations, operations + " --trim 0:99999999", " --tag title=Raised"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(Edit(source + " -o " + output + ways[i] + " --overwrite --quiet"), 0) << Errors();
            results[i] = ReadAll(output);
        }
        EXPECT_TRUE(results[0] == results[1]);
        // The gain keeps the size but changes the bytes.
        EXPECT_EQ(results[0].size(), results[2].size());
        EXPECT_FALSE(results[0] == results[2]) << "the gain was applied";
    }
}

TEST_F(EditCommandTest, AnEmptyResultIsNotSaved) {
    WriteAll(output, {1, 2, 3});
    // Both remove everything: 100000 ms exceed the 3-second input, and the second deletes the 100
    // ms the trim left.
    for (const std::string operations : {"--delete 0:100000", "--trim 0:100 --delete 0:100"}) {
        EXPECT_EQ(Edit(input + " -o " + output + " " + operations + " --overwrite --quiet"), 1) << operations;
        EXPECT_EQ(Errors(), "cadenzo-cli: Unable to save the file because the file is empty\n");
        // Even with --overwrite, the old output keeps its bytes.
        EXPECT_EQ(ReadAll(output), (std::vector<uint8_t>{1, 2, 3}));
    }
}

TEST_F(EditCommandTest, UsageErrors) {
    for (const std::string& arguments : {
             input + " --delete 0:10",                   // no output
             input + " -o " + output + " --paste " + input,  // paste without @AT
             input + " -o " + output + " --delete 10",       // range without length
             input + " -o " + output + " --tag nosuch=1",
             "-o " + output + " --delete 0:10",               // no input
         }) {
        // Usage errors end with 2, apart from the 1 of a job that fails.
        EXPECT_EQ(Edit(arguments), 2) << arguments;
    }
    // No usage error creates the output.
    EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
