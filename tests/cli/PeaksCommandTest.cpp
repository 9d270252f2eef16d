// cadenzo-cli peaks, driven as a script would: one "LOW HIGH" line per column.
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace testsupport;

namespace {

std::string Cli() { return BuiltProgram("cli/cadenzo-cli") + " peaks "; }

}  // namespace

TEST(PeaksCommand, PrintsOneLowHighLinePerColumn) {
    TempDir dir;
    const std::string path = dir.File("pattern.mp3");
    // Tone 0-1 s, silence 1-4 s, tone 4-5 s (the encoder delays it all by a frame or so).
    ASSERT_GT(EncodeToneMp3(path, {{1.0, 440, 0.5}, {3.0, 0, 0}, {1.0, 440, 0.5}}, Mp3Spec{}), 0);

    enum Column { Loud, Silent, Either };
    struct Case {
        std::string options;
        std::vector<Column> columns;
    };
    const Case cases[] = {
        // Zoomed out: one column per second; a column holding a tone's edge may go either way.
        {"--columns 5", {Loud, Either, Silent, Either, Loud}},
        // Zoomed in: 10 ms columns inside the silence, then 15 ms ones across the second tone's
        // start.
        {"--columns 5 --from 2000 --to 2050", {Silent, Silent, Silent, Silent, Silent}},
        {"--columns 20 --from 3950 --to 4250", {Silent, Silent, Silent, Silent, Either, Either,
                                                Either, Either, Loud, Loud, Loud, Loud, Loud, Loud,
                                                Loud, Loud, Loud, Loud, Loud, Loud}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::string out;
        ASSERT_EQ(RunCommand(Cli() + "'" + path + "' --quiet " + c.options, &out), 0);
        std::istringstream lines(out);
        for (Column column : c.columns) {
            int low = -1;
            int high = -1;
            ASSERT_TRUE(lines >> low >> high);
            EXPECT_LE(low, high);
            if (column == Loud) {
                EXPECT_LT(low, 90);
                EXPECT_GT(high, 166);
            } else if (column == Silent) {
                EXPECT_GE(low, 126);
                EXPECT_LE(high, 130);
            }
        }
        int extra;
        EXPECT_FALSE(lines >> extra);
    }
}

TEST(PeaksCommand, BadArgumentsAndUnreadableFiles) {
    TempDir dir;
    const std::string path = dir.File("tone.mp3");
    ASSERT_GT(EncodeToneMp3(path, {{1.0, 440, 0.5}}, Mp3Spec{}), 0);
    const std::string file = "'" + path + "' --quiet ";
    EXPECT_EQ(RunCommand(Cli() + file + "2>/dev/null"), 2);
    EXPECT_EQ(RunCommand(Cli() + file + "--columns 0 2>/dev/null"), 2);
    EXPECT_EQ(RunCommand(Cli() + file + "--columns 4 --from 500 --to 500 2>/dev/null"), 2);
    EXPECT_EQ(RunCommand(Cli() + file + "--columns x 2>/dev/null"), 2);
    std::string errors;
    EXPECT_EQ(RunCommand(Cli() + "'" + dir.File("missing.mp3") + "' --columns 4 --quiet 2>&1", &errors), 1);
    EXPECT_NE(errors.find("Unable to open file"), std::string::npos);
}

// However many columns are asked for, and however long the zoomed-in stretch they cover, the tool
// holds a bounded amount of memory (it once held about 5 KB per frame of the whole stretch).
TEST(PeaksCommand, MemoryStaysBoundedForLargeRequests) {
    TempDir dir;
    const std::string minute = dir.File("minute.mp3"), path = dir.File("long.mp3");
    ASSERT_GT(EncodeToneMp3(minute, {{60.0, 440, 0.5}}, Mp3Spec{}), 0);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 30; ++i) {
        const std::vector<uint8_t> one = ReadAll(minute);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    WriteAll(path, bytes);
    struct Case {
        std::string options;
        size_t maxLines;
    };
    // What opening the file takes (its index and waveform), then 30 ms columns over the half hour
    // (decoded on the spot: 69,000 frames) and a column count far beyond the samples of a minute
    // (never more lines than levels): these may add little to it.
    long openingKb = 0;
    for (const Case& c : {Case{"--columns 10", 10}, Case{"--columns 60000", 60000},
                          Case{"--columns 1000000000000 --to 60000", 60 * 44100}}) {
        SCOPED_TRACE(c.options);
        const std::string out = dir.File("out.txt");
        std::vector<std::string> args{BuiltProgram("cli/cadenzo-cli"), "peaks", path, "--quiet"};
        std::istringstream words(c.options);
        for (std::string word; words >> word;)
            args.push_back(word);
        const int pid = StartProgram(args, out);
        ASSERT_GT(pid, 0);
        int status = 0;
        struct rusage usage {};
        ASSERT_EQ(::wait4(pid, &status, 0, &usage), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        if (openingKb == 0)
            openingKb = usage.ru_maxrss;
        EXPECT_LT(usage.ru_maxrss, openingKb + 48 * 1024) << "kB at most";
        const auto printed = ReadAll(out);
        const auto lines = static_cast<size_t>(std::count(printed.begin(), printed.end(), '\n'));
        EXPECT_GT(lines, 0u);
        EXPECT_LE(lines, c.maxLines);
    }
}
