// The batch tool's messages in the user's language, from the build tree's test catalogue of the
// language "xx" (every marked text with "[xx] " in front).
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

TEST(Translation, ErrorsComeOutInTheListedLanguageAndInEnglishWithout) {
    TempDir dir;
    const std::string missing = dir.File("missing.mp3");
    const std::string run = BuiltProgram("cli/cadenzo-cli") + " info --quiet " + missing + " 2>&1";
    const std::string message = "Unable to open file \"" + missing + "\"";
    std::string out;
    EXPECT_EQ(RunCommand("env LC_ALL=C.UTF-8 LANGUAGE=xx " + run, &out), 1);
    EXPECT_NE(out.find("[xx] " + message), std::string::npos) << out;
    // No catalogue for the language, or the "C" locale, where gettext ignores the list: English.
    for (const char* environment : {"LC_ALL=C.UTF-8 LANGUAGE=zz", "LC_ALL=C LANGUAGE=xx"}) {
        out.clear();
        EXPECT_EQ(RunCommand(std::string("env ") + environment + " " + run, &out), 1);
        EXPECT_NE(out.find(message), std::string::npos) << environment << ": " << out;
        EXPECT_EQ(out.find("[xx]"), std::string::npos) << environment << ": " << out;
    }
}
