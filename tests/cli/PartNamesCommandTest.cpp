// cadenzo-cli split --name and --title on a tagged file: the file names, the tags ffprobe reads
// back from the parts, the cue sheet's titles, and templates refused.
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testsupport;

namespace {

class PartNamesCommandTest : public ::testing::Test {
protected:
    // The input is made by the tool's own edit command. Its slash, colon and double quotes test
    // how file names and tags treat such characters.
    PartNamesCommandTest() {
        EXPECT_GT(EncodeToneMp3(dir.File("bare.mp3"), {{8.0, 440, 0.5}}, Mp3Spec{}), 0);
        EXPECT_EQ(Run("edit " + dir.File("bare.mp3") + " -o " + input +
                      " --tag artist=AC/DC --tag 'title=Live: \"Best\" Of' --tag album=Tour"),
                  0);
    }
    int Run(const std::string& arguments, std::string* out = nullptr) {
        return RunCommand(BuiltProgram("cli/cadenzo-cli") + " " + arguments + " --quiet 2>/dev/null", out);
    }
    // Prints only the tag's value and drops its trailing newlines, so results compare with plain
    // strings.
    static std::string Probe(const std::string& path, const std::string& tag) {
        std::string out;
        RunCommand("ffprobe -v error -show_entries format_tags=" + tag + " -of default=nw=1:nk=1 '" + path + "'", &out);
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    TempDir dir;
    std::string input = dir.File("show.mp3");
    std::string parts = dir.File("parts");
};

TEST_F(PartNamesCommandTest, PartsAreNamedAndTaggedFromTheTemplates) {
    std::string out;
    // {n:02} pads the number to two digits and {count} is the number of parts. In file names the
    // slash, colon and double quotes become underscores, so 'Live: "Best" Of' turns into 'Live_
    // _Best_ Of'.
    ASSERT_EQ(Run("split " + input + " -o " + parts + " --parts 4 --name '{artist} - {title} ({n:02} of {count})'"
                  " --title '{title} {n}' --cue-out " + parts + "/show.cue",
                  &out),
              0);
    std::string expected;
    for (int n = 1; n <= 4; ++n)
        expected += parts + "/AC_DC - Live_ _Best_ Of (0" + std::to_string(n) + " of 4).mp3\n";
    // Each part's path is printed on its own line, followed by the cue sheet's path.
    EXPECT_EQ(out, expected + parts + "/show.cue\n");
    for (int n = 1; n <= 4; ++n) {
        const std::string part = parts + "/AC_DC - Live_ _Best_ Of (0" + std::to_string(n) + " of 4).mp3";
        // Tags keep the characters the file names lose, and the track tag reads n/count.
        EXPECT_EQ(Probe(part, "track"), std::to_string(n) + "/4");
        EXPECT_EQ(Probe(part, "title"), "Live: \"Best\" Of " + std::to_string(n));
        EXPECT_EQ(Probe(part, "artist"), "AC/DC");
    }
    const auto cue = ReadAll(parts + "/show.cue");
    const std::string sheet(cue.begin(), cue.end());
    // The sheet's quoting turns a double quote into a single one.
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(sheet.find("TITLE \"Live: 'Best' Of " + std::to_string(n) + "\""), std::string::npos) << sheet;
}

TEST_F(PartNamesCommandTest, TemplatesThatCannotBeReadAreUsageErrors) {
    // An unknown field, an empty name, an unclosed brace and a width on a text field each exit
    // with 2. Since no parts folder is made, the templates are checked before anything is written.
    for (const char* options : {"--name '{nope}'", "--name ''", "--title '{n'", "--name '{title:02}'"})
        EXPECT_EQ(Run("split " + input + " -o " + parts + " --parts 2 " + options), 2) << options;
    EXPECT_FALSE(std::filesystem::exists(parts));
}

}  // namespace
