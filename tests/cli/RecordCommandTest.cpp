// cadenzo-cli record: argument checks, an existing file kept without --overwrite, and a loopback
// recording of what the test sound server plays.
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"
#include "support/ToneAnalysis.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <thread>

using namespace testsupport;

namespace {

std::string Cli() { return BuiltProgram("cli/cadenzo-cli"); }

TEST(RecordCommand, RefusesBadArgumentsAndKeepsAnExistingFile) {
    TempDir dir;
    const std::string out = dir.File("out.mp3");
    struct Case {
        std::string arguments;
        int exit;
    };
    const Case cases[] = {
        {"--seconds 1 --loopback", 2},
        {"-o '" + out + "' --seconds x --loopback", 2},
        {"-o '" + out + "' --seconds 1 --loopback --input 'a : b'", 2},
        {"-o '" + out + "' --seconds 1 --loopback --bitrate 999", 2},
        {"-o '" + out + "' --seconds 1 --loopback extra", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunCommand(Cli() + " record " + c.arguments + " 2>/dev/null"), c.exit) << c.arguments;

    WriteAll(out, {1, 2, 3});
    EXPECT_EQ(RunCommand(Cli() + " record -o '" + out + "' --seconds 1 --loopback --quiet 2>/dev/null"), 1);
    EXPECT_EQ(ReadAll(out), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(RecordCommand, RecordsWhatIsPlayedIntoAReadableFile) {
    if (RunCommand("pactl info >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no sound server (run under scripts/with-test-services.sh)";
    TempDir dir;
    ScopedTmpdir tmp(dir.Path().string());
    const std::string tone = dir.File("tone.wav");
    WriteWav16(tone, 44100, 2, MakePcm({{4.0, 660, 0.5}}, 44100, 2));
    // The tone plays into the server's sink while the recorder listens to its monitor; the
    // player has ended before the next test uses the server.
    std::thread player([&] { RunCommand(Cli() + " play '" + tone + "' --volume 1 >/dev/null 2>&1"); });
    const std::string out = dir.File("recorded.mp3");
    std::string printed;
    const int exit = RunCommand(Cli() + " record -o '" + out + "' --seconds 3 --loopback --quiet", &printed);
    player.join();
    ASSERT_EQ(exit, 0);
    EXPECT_EQ(printed, out + "\n");

    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    const std::string raw = dir.File("recorded.raw");
    ASSERT_EQ(RunCommand("mpg123 -q -s -r 44100 --stereo '" + out + "' > '" + raw + "'"), 0);
    const auto bytes = ReadAll(raw);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    double heard = 0;
    for (const ToneRun& run : FindToneRuns(samples, 44100, {660}))
        heard += run.seconds;
    // The seconds count from the start of the recorder; connecting to the server takes a moment.
    EXPECT_GT(heard, 1.0);
    EXPECT_LT(samples.size() / 2, 44100u * 4) << "about three seconds recorded";
    // Nothing of the recording is left behind in the temporary folder.
    for (const std::string& name : ListFolder(dir.Path()))
        EXPECT_NE(name.rfind("CZR", 0), 0u) << name;
}

}  // namespace
