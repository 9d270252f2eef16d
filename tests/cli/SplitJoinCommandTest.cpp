// cadenzo-cli split, remove-silence and join as scripts use them: paths printed, exit codes,
// declined overwrites, usage errors, and a failed join that writes nothing.
#include "support/AudioFixtures.h"
#include "support/ExternalDecoders.h"
#include "support/Mp3Bytes.h"
#include "support/Mp3Frames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testsupport;

namespace {

// Runs the built cadenzo-cli the way a script would and checks what it prints, its exit codes and
// the files it leaves behind. Each test starts from a 6 s MP3 made of a 3 s tone, 1 s of silence
// and a 2 s tone, written into a fresh temporary folder. Run passes its arguments to the program
// with standard error sent to err.txt, and Errors reads that file back, so it always shows the
// messages of the latest Run. Exit code 0 means success, 1 a failure at run time and 2 a usage
// error; split prints one path per part written.
class SplitJoinCommandTest : public ::testing::Test {
protected:
    SplitJoinCommandTest() {
        // 3.0 + 1.0 + 2.0 s gives the 6 s input that every case's expected part count below is
        // worked out from.
        EXPECT_GT(EncodeToneMp3(input, {{3.0, 440, 0.5}, {1.0, 0, 0}, {2.0, 550, 0.5}}, Mp3Spec{}), 0);
    }
    int Run(const std::string& arguments, std::string* out = nullptr) {
        // Clearing first means a string reused across calls never carries an earlier run's text
        // into a comparison, whatever RunCommand does with it.
        if (out)
            out->clear();
        // err.txt is rewritten on every call, so a test that wants a run's messages must call
        // Errors before its next Run.
        return RunCommand(BuiltProgram("cli/cadenzo-cli") + " " + arguments + " 2>" + dir.File("err.txt"), out);
    }
    std::string Errors() const {
        const auto bytes = ReadAll(dir.File("err.txt"));
        return {bytes.begin(), bytes.end()};
    }

    TempDir dir;
    std::string input = dir.File("song.mp3");
    std::string parts = dir.File("parts");
};

TEST_F(SplitJoinCommandTest, SplitMethodsWriteNumberedParts) {
    // From the 6 s input, --every 2500 cuts at 2.5 s and 5 s into three parts, --duration 4 s
    // leaves 4 s + 2 s, and --at adds two cuts. Plain --silence cuts once, in the 1 s pause. With
    // --min-silence 2000 that pause is too short, so the file stays whole.
    const struct { std::string method; int parts; } cases[] = {
        {"--parts 3", 3}, {"--every 2500", 3}, {"--duration 00:00:04", 2}, {"--at 1000,5000", 3},
        {"--size 1", 1}, {"--silence", 2}, {"--silence --threshold -30 --min-silence 2000", 1},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(parts);
        std::string out;
        ASSERT_EQ(Run("split " + input + " -o " + parts + " " + c.method + " --quiet", &out), 0) << c.method << Errors();
        std::string expected;
        // Names are the input's base name with a two-digit number, built here as "0" + k, which
        // holds only while k stays below 10.
        for (int k = 1; k <= c.parts; ++k)
            expected += parts + "/song-0" + std::to_string(k) + ".mp3\n";
        EXPECT_EQ(out, expected) << c.method;
    }
}

// Part 2 already exists, so without --overwrite it is skipped with a message while part 1 is still
// written, and the exit code stays 0.
TEST_F(SplitJoinCommandTest, SplitDeclinesExistingPartsWithoutOverwrite) {
    std::filesystem::create_directories(parts);
    WriteAll(parts + "/song-02.mp3", {'x'});
    std::string out;
    EXPECT_EQ(Run("split " + input + " -o " + parts + " --parts 2 --quiet", &out), 0);
    EXPECT_EQ(out, parts + "/song-01.mp3\n");
    EXPECT_NE(Errors().find("song-02.mp3 already exists"), std::string::npos) << Errors();
    // The declined part keeps its single byte untouched.
    EXPECT_EQ(ReadAll(parts + "/song-02.mp3"), std::vector<uint8_t>{'x'});
    EXPECT_EQ(Run("split " + input + " -o " + parts + " --parts 2 --overwrite --quiet", &out), 0);
    EXPECT_EQ(out, parts + "/song-01.mp3\n" + parts + "/song-02.mp3\n");
}

TEST_F(SplitJoinCommandTest, SplitByCueSheet) {
    // INDEX times are minutes:seconds:frames, so this sheet cuts at 0, 2 s and 4 s into three
    // tracks.
    std::ofstream(dir.File("a.cue")) << "REM x\nFILE \"song.mp3\" MP3\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                                        " TRACK 02 AUDIO\n  INDEX 01 00:02:00\n TRACK 03 AUDIO\n  INDEX 01 00:04:00\n";
    std::ofstream(dir.File("b.cue")) << "FILE \"gone.mp3\" MP3\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                                        " TRACK 02 AUDIO\n  INDEX 01 00:03:00\n";
    std::string out;
    ASSERT_EQ(Run("split -o " + parts + " --cue " + dir.File("a.cue") + " --quiet", &out), 0) << Errors();
    // One printed path per line, so the newline count is the number of parts written.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3);
    // With FILE given, the sheet gives only the times: its missing audio file does not matter.
    std::filesystem::remove_all(parts);
    ASSERT_EQ(Run("split " + input + " -o " + parts + " --cue " + dir.File("b.cue") + " --quiet", &out), 0) << Errors();
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    // 5000 bytes of 0xFF are not a readable sheet; the run fails with exit code 1 and exactly one
    // message line.
    WriteAll(dir.File("bad.cue"), std::vector<uint8_t>(5000, 0xFF));
    EXPECT_EQ(Run("split " + input + " -o " + parts + " --cue " + dir.File("bad.cue") + " --quiet", &out), 1);
    EXPECT_EQ(Errors(), "Unable to open CUE file. Perhaps the file is corrupted.\n");
}

// Cue sheets written by split and join read back into the same cuts; titles with quotes stay on
// their line.
TEST_F(SplitJoinCommandTest, CueSheetsOutReadBackIntoTheSameCuts) {
    const std::string sheet = dir.File("s.cue"), again = dir.File("again");
    std::string out;
    // The sheet's path is printed along with the seven parts.
    ASSERT_EQ(Run("split " + input + " -o " + parts + " --parts 7 --cue-out " + sheet + " --quiet", &out), 0) << Errors();
    EXPECT_NE(out.find(sheet + "\n"), std::string::npos);
    // Splitting by the written sheet alone, with no input named, must give byte-identical parts
    // and no eighth part.
    ASSERT_EQ(Run("split -o " + again + " --cue " + sheet + " --quiet", &out), 0) << Errors();
    for (int k = 1; k <= 7; ++k) {
        const std::string name = "/song-0" + std::to_string(k) + ".mp3";
        EXPECT_EQ(ReadAll(again + name), ReadAll(parts + name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(again + "/song-08.mp3"));

    // Three inputs of different lengths, one titled with quotes, joined and split back.
    const std::string a = dir.File("a.mp3"), b = dir.File("b.mp3"), c = dir.File("c.mp3");
    const std::string joined = dir.File("joined.mp3"), joinSheet = dir.File("j.cue"), back = dir.File("back");
    ASSERT_GT(EncodeToneMp3(a, {{1.3, 330, 0.4}}, Mp3Spec{}), 0);
    ASSERT_GT(EncodeToneMp3(b, {{2.1, 440, 0.4}}, Mp3Spec{}), 0);
    ASSERT_GT(EncodeToneMp3(c, {{0.7, 550, 0.4}}, Mp3Spec{}), 0);
    // The title holds double quotes, a newline and a FILE line; the joined sheet must show it as
    // one TITLE line using single quotes, with the newline turned into a space, as checked below.
    ASSERT_EQ(Run("edit " + b + " -o " + b + " --overwrite --tag 'title=Say \"hi\"\nFILE \"x\"' --quiet"), 0) << Errors();
    ASSERT_EQ(Run("join " + a + " " + b + " " + c + " -o " + joined + " --cue-out " + joinSheet + " --quiet", &out), 0) << Errors();
    const auto text = ReadAll(joinSheet);
    const std::string sheetText(text.begin(), text.end());
    // Sheet lines end in CR LF.
    EXPECT_NE(sheetText.find("FILE \"joined.mp3\" MP3\r\n"), std::string::npos) << sheetText;
    EXPECT_NE(sheetText.find("    TITLE \"Say 'hi' FILE 'x'\"\r\n"), std::string::npos) << sheetText;
    ASSERT_EQ(Run("split -o " + back + " --cue " + joinSheet + " --quiet", &out), 0) << Errors();
    // Each part's frames must equal those of the input it came from, so the sheet's cuts fall
    // exactly on the join's boundaries.
    EXPECT_EQ(AudioFrames(back + "/joined-01.mp3"), AudioFrames(a));
    EXPECT_EQ(AudioFrames(back + "/joined-02.mp3"), AudioFrames(b));
    EXPECT_EQ(AudioFrames(back + "/joined-03.mp3"), AudioFrames(c));
}

TEST_F(SplitJoinCommandTest, UsageErrors) {
    // Rejected cases: two split methods, no method, no -o, a method value that is not a number, no
    // input, join with one input, and a threshold of 3 where the other tests use a negative one.
    for (const std::string& args : std::vector<std::string>{"split " + input + " -o " + parts + " --parts 2 --every 100",
                                   "split " + input + " -o " + parts, "split " + input + " --parts 2",
                                   "split " + input + " -o " + parts + " --parts x",
                                   "split -o " + parts + " --parts 2", "join " + input + " -o x.mp3",
                                   "remove-silence " + input + " -o o.mp3 --threshold 3"})
        EXPECT_EQ(Run(args), 2) << args;
    // No usage error creates the output folder.
    EXPECT_FALSE(std::filesystem::exists(parts));
}

TEST_F(SplitJoinCommandTest, RemoveSilenceAndJoin) {
    const std::string quiet = dir.File("quiet.mp3"), joined = dir.File("joined.mp3");
    std::string out;
    ASSERT_EQ(Run("remove-silence " + input + " -o " + quiet + " --quiet", &out), 0) << Errors();
    EXPECT_EQ(out, quiet + "\n");
    ASSERT_EQ(Run("join " + input + " " + quiet + " -o " + joined + " --quiet", &out), 0) << Errors();
    EXPECT_EQ(out, joined + "\n");
    // The join holds the original plus its silence-stripped copy, so it outgrows the original.
    EXPECT_GT(std::filesystem::file_size(joined), std::filesystem::file_size(input));
    EXPECT_EQ(Run("join " + input + " " + quiet + " -o " + joined + " --quiet"), 1) << "exists, no --overwrite";

    const std::string mpeg2 = dir.File("mpeg2.mp3"), never = dir.File("never.mp3");
    // 24000 Hz makes an MPEG 2 file, which join refuses to put after MPEG 1 input, naming both
    // formats and writing nothing.
    ASSERT_GT(EncodeToneMp3(mpeg2, {{1.0, 440, 0.4}}, {.sampleRate = 24000}), 0);
    EXPECT_EQ(Run("join " + input + " " + mpeg2 + " -o " + never + " --quiet"), 1);
    EXPECT_EQ(Errors(), "Unable to merge files with different formats: MPEG 1 Layer 3 and MPEG 2 Layer 3\n");
    EXPECT_FALSE(std::filesystem::exists(never));
    // The same version at another rate would be read back as another length.
    const std::string rate48 = dir.File("48k.mp3");
    // 48000 Hz is still MPEG 1, so the message has to add the rates to tell the two formats apart.
    ASSERT_GT(EncodeToneMp3(rate48, {{1.0, 440, 0.4}}, {.sampleRate = 48000}), 0);
    EXPECT_EQ(Run("join " + input + " " + rate48 + " -o " + never + " --quiet"), 1);
    EXPECT_EQ(Errors(), "Unable to merge files with different formats: MPEG 1 Layer 3 44100 Hz and MPEG 1 Layer 3 48000 Hz\n");
    EXPECT_FALSE(std::filesystem::exists(never));
}

// Mono and stereo frames of one rate in one stream: both decoders read every frame of it without a
// complaint. ffmpeg hands out the whole stream in the first part's channel count; mpg123 hands out
// each part in its own and reopens its output when the count changes (a raw output file then keeps
// only the last part), so it is asked for stereo throughout.
TEST_F(SplitJoinCommandTest, MonoAndStereoJoinIntoOneStreamThatDecodersReadWhole) {
    const std::string mono = dir.File("mono.mp3"), stereo = dir.File("stereo.mp3"), joined = dir.File("joined.mp3");
    const int monoFrames = EncodeToneMp3(mono, {{1.0, 440, 0.4}}, {.mode = Mp3Mode::Mono, .bitrateKbps = 64});
    const int stereoFrames = EncodeToneMp3(stereo, {{1.0, 660, 0.4}}, Mp3Spec{});
    ASSERT_GT(monoFrames, 0);
    ASSERT_GT(stereoFrames, 0);
    ASSERT_EQ(Run("join " + mono + " " + stereo + " -o " + joined + " --quiet"), 0) << Errors();
    // The joined stream keeps every frame of both inputs.
    EXPECT_EQ(ProbeWithFfprobe(joined).frames, monoFrames + stereoFrames);
    const Decoded ffmpeg = DecodeWithFfmpeg(joined);
    ASSERT_TRUE(ffmpeg.ok && ffmpeg.errors.empty()) << ffmpeg.errors;
    // The decoded length must match 1152 samples per frame of both inputs, within one frame.
    EXPECT_NEAR(static_cast<double>(ffmpeg.samples.size()), 1152.0 * (monoFrames + stereoFrames), 1152);
    std::string bytes;
    ASSERT_EQ(RunCommand("mpg123 -q -s --stereo '" + joined + "' 2>'" + dir.File("mpg123.txt") + "' | wc -c", &bytes), 0);
    EXPECT_TRUE(ReadAll(dir.File("mpg123.txt")).empty());
    // With -s and --stereo, mpg123 writes 16-bit stereo, 4 bytes per sample pair, so bytes / 4 is
    // comparable to 1152 per frame.
    EXPECT_NEAR(std::stod(bytes) / 4, 1152.0 * (monoFrames + stereoFrames), 1152);
}

TEST_F(SplitJoinCommandTest, JoinIntoOneOfItsInputsWritesTheWholeJoin) {
    const std::string other = dir.File("other.mp3");
    std::filesystem::copy_file(input, other);
    const auto size = std::filesystem::file_size(input);
    // The output is also the first and third input, yet all three copies must reach it.
    ASSERT_EQ(Run("join " + input + " " + other + " " + input + " -o " + input + " --overwrite --quiet"), 0) << Errors();
    // Three copies of the input, give or take 2000 bytes.
    EXPECT_NEAR(static_cast<double>(std::filesystem::file_size(input)), 3.0 * size, 2000);
    // No temporary or extra file is left beside the result.
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"err.txt", "other.mp3", "song.mp3"}));
}

// Binary data after the audio (appended junk, a cover picture in an APE tag that even holds
// copies of the file's own frames) is not sound: the file lasts as long as its clean copy, and no
// part or join carries a byte of it.
TEST_F(SplitJoinCommandTest, DataAfterTheAudioStaysOutOfEveryOutput) {
    const std::string junk = dir.File("junk.mp3");
    std::vector<uint8_t> bytes = ReadAll(input);
    const std::vector<uint8_t> frames = AudioFrames(input);
    // The cover is 32 KiB of random bytes followed by the second quarter of the input's own
    // frames.
    std::vector<uint8_t> cover = RandomBytes(32 * 1024, 7);
    cover.insert(cover.end(), frames.begin() + frames.size() / 4, frames.begin() + frames.size() / 2);
    // 300 KiB of random junk, then an APE tag holding the cover, are appended after the audio.
    for (const auto& tail : {RandomBytes(300 * 1024), MakeApeTag("Cover Art (Front)", cover, true)})
        bytes.insert(bytes.end(), tail.begin(), tail.end());
    WriteAll(junk, bytes);
    std::string clean, dirty;
    ASSERT_EQ(Run("info --json " + input, &clean), 0);
    ASSERT_EQ(Run("info --json " + junk, &dirty), 0);
    for (const std::string key : {"\"frames\"", "\"durationMs\""}) {
        // Takes 20 characters from the key onward, enough for the key and its value.
        const auto value = [&key](const std::string& json) { return json.substr(json.find(key), 20); };
        EXPECT_EQ(value(dirty), value(clean));
    }
    // Every output of the damaged file is byte for byte the output of the clean one.
    for (const std::string& command : {std::string("split FILE -o OUT --parts 2"), std::string("join FILE FILE -o OUT/joined.mp3")}) {
        SCOPED_TRACE(command);
        std::vector<std::vector<uint8_t>> outputs[2];
        for (int i = 0; i < 2; ++i) {
            // The folder is named by the command's first four letters, "spli" or "join", with a
            // clean- or dirty- prefix.
            const std::string folder = dir.File((i ? "dirty-" : "clean-") + command.substr(0, 4));
            std::filesystem::create_directory(folder);
            std::string line = command;
            // A loop, because the join command names FILE twice.
            while (line.find("FILE") != std::string::npos)
                line.replace(line.find("FILE"), 4, i ? junk : input);
            line.replace(line.find("OUT"), 3, folder);
            ASSERT_EQ(Run(line + " --quiet --overwrite"), 0) << Errors();
            for (const std::string& name : ListFolder(folder))
                outputs[i].push_back(ReadAll(folder + "/" + name));
        }
        // Split by --parts 2 writes two files and join writes one.
        EXPECT_EQ(outputs[0].size(), command[0] == 's' ? 2u : 1u);
        // Both folders hold the same names, so listing order pairs each clean output with its
        // dirty counterpart.
        EXPECT_TRUE(outputs[0] == outputs[1]);
    }
}

}  // namespace

namespace {

TEST_F(SplitJoinCommandTest, EditChangesLevels) {
    const std::string out = dir.File("out.mp3");
    std::string printed;
    // Fades, a gain over a span and a normalize over a span are applied in one edit, followed by a
    // normalize of the whole file.
    ASSERT_EQ(Run("edit " + input + " -o " + out + " --fade-in 0:1000 --fade-out 4000:2000 --gain 3@1000:1000"
                  " --normalize@3000:1000 --normalize --quiet", &printed), 0) << Errors();
    EXPECT_EQ(printed, out + "\n");
    // Level changes leave the encoded size within 2000 bytes of the input.
    EXPECT_NEAR(static_cast<double>(std::filesystem::file_size(out)), std::filesystem::file_size(input), 2000);
    for (const std::string& bad : std::vector<std::string>{" --gain x", " --gain 3@5", " --normalize@abc", " --fade-in 100"})
        EXPECT_EQ(Run("edit " + input + " -o " + dir.File("bad.mp3") + bad), 2) << bad;
    // A fade starting at 99999 ms lies past the 6 s end: this is a run-time failure, with exit
    // code 1, and no output file is left.
    EXPECT_EQ(Run("edit " + input + " -o " + dir.File("bad.mp3") + " --fade-in 99999:100 --quiet"), 1);
    EXPECT_NE(Errors().find("cadenzo-cli: Unable to save fragment.\n"), std::string::npos) << Errors();
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad.mp3")));
}

}  // namespace
