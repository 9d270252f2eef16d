/*
 * Checks cadenzo-cli play from outside. Bad arguments give exit code 2 and a missing file exit
 * code 1. When a sound server is reachable, a capture of its monitor shows that playback starts at
 * --from and stops after --seconds. It also shows that standard error holds nothing but position
 * reports.
 */
#include "support/AudioFixtures.h"
#include "support/MonitorCapture.h"
#include "support/TestSupport.h"
#include "support/ToneAnalysis.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace testsupport;

namespace {

std::string Cli() { return BuiltProgram("cli/cadenzo-cli"); }

TEST(PlayCommand, RefusesBadArgumentsAndUnreadableFiles) {
    TempDir dir;
    const std::string wav = dir.File("tone.wav");
    WriteWav16(wav, 44100, 2, MakePcm({{1.0, 440, 0.5}}, 44100, 2));
    struct Case {
        std::string arguments;
        int exit;
    };
    // A volume of 1.5, a non-numeric length and a negative start are usage errors with exit 2,
    // while the missing file alone exits with 1.
    const Case cases[] = {
        {"", 2},
        {"'" + wav + "' --volume 1.5", 2},
        {"'" + wav + "' --seconds x", 2},
        {"'" + wav + "' --from -5", 2},
        {"'" + dir.File("missing.mp3") + "'", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunCommand(Cli() + " play " + c.arguments + " 2>/dev/null"), c.exit) << c.arguments;
    std::string usage;
    EXPECT_EQ(RunCommand(Cli() + " play --help", &usage), 0);
    EXPECT_NE(usage.find("--volume"), std::string::npos);
}

TEST(PlayCommand, PlaysFromThePositionAndReportsIt) {
    // The playback test needs a sound server, so it is skipped whenever pactl cannot reach one.
    if (RunCommand("pactl info >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no sound server (run under scripts/with-test-services.sh)";
    TempDir dir;
    const std::string mp3 = dir.File("two.mp3");
    ASSERT_GT(EncodeToneMp3(mp3, {{2.0, 440, 0.5}, {4.0, 1000, 0.5}}, Mp3Spec{}), 0);

    MonitorCapture capture;
    ASSERT_TRUE(capture.Started());
    // Position reports go to standard error; the tone before 2000 ms is skipped.
    const std::string errors = dir.File("errors.txt");
    EXPECT_EQ(RunCommand(Cli() + " play '" + mp3 + "' --from 2500 --volume 1 --seconds 2.5 2>'" +
                         errors + "'"),
              0);
    const auto runs = FindToneRuns(capture.Stop(), MonitorCapture::kRate, {440, 1000});
    const auto bytes = ReadAll(errors);
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find("position ");
    ASSERT_NE(at, std::string::npos) << text;
    // Nine characters skip "position " to reach the number that follows it.
    const long first = std::stol(text.substr(at + 9));
    // Nothing but the reports: no sound library talks on the terminal.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("position ", 0), 0u) << line;
    EXPECT_GE(first, 2500);
    EXPECT_LT(first, 4500);
    double seconds = 0;
    for (const ToneRun& run : runs) {
        // Runs shorter than 0.15 s are skipped. Every longer run must be the 1000 Hz tone, since
        // 2500 ms lies inside it.
        if (run.seconds < 0.15)
            continue;
        EXPECT_EQ(run.frequency, 1000);
        seconds += run.seconds;
    }
    // Stopped after 2.5 s, well before the 3.5 s left in the file.
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 3.2);
}

}  // namespace
